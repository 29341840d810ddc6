#pragma once
// The JSON form of an activity entry: one compact object with sorted keys, "/" not
// escaped, dates as ISODate writes them in local time; and the strict reading back.
// Stateless; any thread.

#include "Core/ActivityEntry.h"

#include <QByteArray>
#include <QJsonObject>

namespace pm::ActivityEntryCoding {

QJsonObject toJson(const ActivityEntry& entry);
// Compact JSON bytes without a line feed.
QByteArray encode(const ActivityEntry& entry);

// Absent when a required key is missing or of the wrong kind, or a level, category,
// id or date can't be read. Unknown keys are ignored.
std::optional<ActivityEntry> fromJson(const QJsonObject& object);
std::optional<ActivityEntry> decode(const QByteArray& line);

} // namespace pm::ActivityEntryCoding
