#pragma once
// The user's calendars in Evolution Data Server: whether its source registry answers, and the
// occurrences of events in a time window across every enabled calendar, recurrences expanded.
// Holds nothing between calls. Blocking (D-Bus round trips): worker threads only; cancelling
// the current task cancels the call.

#include "Platform/Calendar/CalendarEntry.h"

#include <QDateTime>
#include <QList>

namespace pm::EvolutionCalendars {

bool isReachable();

// The occurrences whose time overlaps [from, to) by their true moments, whatever zone they are
// written in (one starting in the window counts however it ends). Calendar by calendar; within
// one, as the server lists them. Empty when the registry doesn't answer; a calendar that can't
// be opened is left out.
QList<CalendarEntry> entries(const QDateTime& from, const QDateTime& to);

} // namespace pm::EvolutionCalendars
