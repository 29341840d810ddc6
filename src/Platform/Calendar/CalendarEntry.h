#pragma once
// One occurrence of an event in the user's calendars, as read from its iCalendar component:
// the parts the program uses, with the occurrence's own times (UTC).
// A plain value; any thread.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pm {

struct CalendarEntry {
    // A person (or a participant of unknown type): its CN and its calendar address as
    // written ("mailto:…"); either may be empty.
    struct Participant {
        QString name;
        QString address;
        bool operator==(const Participant&) const = default;
    };

    QString title;
    QDateTime start;
    QDateTime end;  // the start when the event gives neither an end nor a duration
    bool isAllDay = false;
    bool isDeclined = false;    // cancelled, or declined at the calendar's own address
    bool hasAttendees = false;  // any ATTENDEE, whatever its type
    std::optional<QString> url;
    std::optional<QString> location;
    std::optional<QString> notes;
    QList<Participant> participants;  // the attendees, then the organizer

    bool operator==(const CalendarEntry&) const = default;
};

} // namespace pm
