#pragma once
// The user's calendar events as the application's own values: whether the calendars can be
// read at all, and the events of the next ten minutes.
// Stateless. Blocking: worker threads only, never the main thread.

#include "Detection/CalendarEvent.h"

#include <QDateTime>
#include <QList>

namespace pm::CalendarEvents {

// True when the calendar service answers; the user is never asked.
bool requestAccess();

// Events from the date to ten minutes later, in every enabled calendar, recurrences
// expanded; empty without access.
QList<CalendarEvent> events(const QDateTime& around);

} // namespace pm::CalendarEvents
