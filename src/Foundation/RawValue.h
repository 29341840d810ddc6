#pragma once
// Enumerations with raw texts share one spelling: rawValue(value), allCases<E>() and
// fromRaw<E>(text). Each enumeration's header declares rawValue and specialises allCases.
// Stateless; any thread.

#include <QList>
#include <QString>
#include <optional>

namespace pm {

// The cases of an enumeration in declaration order; specialised beside each enumeration.
template <typename Enum>
QList<Enum> allCases();

// The case whose raw value is exactly the text (case-sensitive), or none.
template <typename Enum>
std::optional<Enum> fromRaw(const QString& raw)
{
    for (const Enum value : allCases<Enum>()) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace pm
