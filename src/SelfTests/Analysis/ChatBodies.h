#pragma once
// Reading what a chat engine sent, for the chat checks: the body of the first request a
// scripted transport received, a member that must be a given whole number, and objects and
// key lists written out for a failure's detail. Stateless; any thread.

#include "Network/FakeChatCompletions.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace pm::ChatBodies {

// The first request's JSON body; an empty object when nothing was sent or it doesn't read.
QJsonObject first(const FakeChatCompletions& transport);
// Whether the value is the JSON number of that whole number.
bool isInteger(const QJsonValue& value, qint64 number);
// Compact JSON, keys sorted.
QString text(const QJsonObject& object);
// The object's keys, sorted, as a JSON list.
QString keys(const QJsonObject& object);

} // namespace pm::ChatBodies
