#pragma once
// Reads a JSON value as a list of strings, strictly: an array whose every element is a
// string, else nothing (lenient readers then leave the field absent).
// Stateless; any thread.

#include <QJsonValue>
#include <QStringList>
#include <optional>

namespace pm::JSONStringList {

std::optional<QStringList> from(const QJsonValue& value);

} // namespace pm::JSONStringList
