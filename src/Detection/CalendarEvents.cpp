/*
 * Asks the calendar service for the entries of a window that opens at the given date, and converts
 * each to a CalendarEvent in the order received.
 */
#include "Detection/CalendarEvents.h"

#include "Platform/Calendar/EvolutionCalendars.h"

namespace pm::CalendarEvents {

namespace {

constexpr qint64 kWindow = 600;  // seconds

} // namespace

bool requestAccess()
{
    return EvolutionCalendars::isReachable();
}

QList<CalendarEvent> events(const QDateTime& around)
{
    QList<CalendarEvent> events;
    for (const CalendarEntry& entry : EvolutionCalendars::entries(around, around.addSecs(kWindow)))
        events.append(CalendarEvent::from(entry));
    return events;
}

} // namespace pm::CalendarEvents
