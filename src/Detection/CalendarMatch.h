#pragma once
// Chooses the calendar event that belongs to a detected call, or none when the choice would
// be a guess: the event holding the call's Meet code, else one linked to the call's service,
// else the only event with attendees that links to no other service.
// Pure functions; any thread.

#include "Detection/CalendarEvent.h"
#include "Detection/DetectedMeeting.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace pm::CalendarMatch {

std::optional<CalendarEvent> event(const DetectedMeeting& meeting, const QList<CalendarEvent>& events,
                                   const QDateTime& now);

} // namespace pm::CalendarMatch
