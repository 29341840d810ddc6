#pragma once
// Values written the way a debugger shows them, for the details of failed checks: texts quoted
// and escaped, numbers always with a fraction, Optional(…) or nil, lists and dictionaries in
// square brackets, tuples in parentheses, ranges with "...", an error's case after its type.
// Stateless; any thread.

#include "Foundation/AppError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <utility>

namespace pm::DebugText {

// "Line one\nLine two": in double quotes, a backslash before a quote or backslash, \n, \r and
// \t for those characters and \u{1b} for any other control character.
QString quoted(QStringView text);

// 5.0, 0.6666666666666666: the shortest digits that read back as the number, with a fraction.
QString number(double value);

// "true" or "false".
QString flag(bool value);

// 720.0...2100.0: both bounds written as numbers.
QString range(const std::pair<double, double>& bounds);

// RecordingFiles.NameProblem.empty: the error's type and case, never its payload.
QString errorCase(const AppError& error);

// Optional(…) around the written value, or nil.
template <typename Value, typename Write> QString optional(const std::optional<Value>& value, Write write)
{
    return value ? QStringLiteral("Optional(") + write(*value) + QLatin1Char(')') : QStringLiteral("nil");
}

// [a, b], each element written; [] when empty.
template <typename Items, typename Write> QString list(const Items& items, Write write)
{
    QStringList texts;
    for (const auto& item : items)
        texts.append(write(item));
    return QLatin1Char('[') + texts.join(QLatin1String(", ")) + QLatin1Char(']');
}

// [key: value, …] in the map's order; [:] when empty.
template <typename Map, typename WriteKey, typename WriteValue>
QString dictionary(const Map& map, WriteKey writeKey, WriteValue writeValue)
{
    if (map.isEmpty())
        return QStringLiteral("[:]");
    QStringList pairs;
    for (auto pair = map.cbegin(); pair != map.cend(); ++pair)
        pairs.append(writeKey(pair.key()) + QLatin1String(": ") + writeValue(pair.value()));
    return QLatin1Char('[') + pairs.join(QLatin1String(", ")) + QLatin1Char(']');
}

// (a, b): the elements, already written.
QString tuple(const QStringList& elements);
// (start: 11.8, duration: 5.0): each element its label, a colon and its written value.
QString tuple(const QList<std::pair<QString, QString>>& labelled);

} // namespace pm::DebugText
