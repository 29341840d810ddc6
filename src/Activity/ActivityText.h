#pragma once
// The activity log as plain text for copying: one block per entry, a head line in columns
// (local date and time, level, category, message) and the details indented below it, names
// in English whatever the interface language. Stateless; any thread.

#include "Core/ActivityEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace pm::ActivityText {

// "yyyy-MM-dd HH:mm:ss" in local time.
QString dateTime(const QDateTime& date);
// "HH:mm:ss" in local time, as the rows of the list show it.
QString time(const QDateTime& date);
// The longest English level and category names, in characters.
qsizetype levelWidth();
qsizetype categoryWidth();

// The blocks joined by line feeds, without one at the end.
QString lines(const QList<ActivityEntry>& entries);

} // namespace pm::ActivityText
