#pragma once
// Reads one occurrence of an iCalendar event component (libical-glib) into a CalendarEntry:
// title, times, all-day and declined flags, link texts and the person participants.
// Stateless; any thread (each component on one thread at a time).

#include "Platform/Calendar/CalendarEntry.h"

typedef struct _ICalComponent ICalComponent;
typedef struct _ICalTime ICalTime;

namespace pm::ICalEntryReader {

// `ownAddress` is the calendar's own address ("" when it has none): the first attendee at
// it tells whether the user declined.
CalendarEntry read(ICalComponent* component, const ICalTime* instanceStart, const ICalTime* instanceEnd,
                   const QString& ownAddress);

} // namespace pm::ICalEntryReader
