#pragma once
// UUIDs as text: written as the platform writes them (36 characters, upper-case, no
// braces) and read back strictly: only that form, in either letter case.
// Stateless; any thread.

#include <QString>
#include <QStringView>
#include <QUuid>
#include <optional>

namespace pm::UUIDText {

// Eight, four, four, four and twelve hexadecimal digits joined by hyphens, upper-case.
QString text(const QUuid& id);

// The UUID the text spells in exactly that form (either case); none for anything else,
// braces, surrounding white space or a line break included.
std::optional<QUuid> parse(QStringView text);

} // namespace pm::UUIDText
