#pragma once
// Writes JSON bytes exactly as the program's files and peers expect them:
// keys sorted, compact or pretty layout, "/" escaped or not.
// Stateless; any thread.

#include <QByteArray>
#include <QJsonValue>

namespace pm::JSONWriter {

struct Options {
    bool sortedKeys = true;  // QJsonObject always iterates its keys sorted
    bool escapeSlashes = false;
    bool pretty = false;  // two-space indent, "key" : value
};

QByteArray write(const QJsonValue& value, const Options& options = {});
QByteArray write(const QJsonObject& object, const Options& options = {});
QByteArray write(const QJsonArray& array, const Options& options = {});

// One number as JSON writes it: integers without a fraction, others in the
// shortest form that reads back to the same double.
QByteArray number(double value);

} // namespace pm::JSONWriter
