#pragma once
// The application's own copy of a calendar event and of its attendees, with cleaned
// names and lower-cased addresses. Plain values; any thread.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pm {

struct CalendarEntry;

struct CalendarEvent {
    struct Attendee {
        QString name;                 // cleaned; may be empty when an address is known
        std::optional<QString> email; // lower-cased

        // Middle dots and angle brackets become spaces; white space is collapsed and trimmed.
        static QString cleaned(const QString& name);
        // The address of a "mailto:" link, decoded, without its query, lower-cased; none
        // for another scheme, a broken percent-encoding or an address without "@".
        static std::optional<QString> emailIn(const QString& url);

        bool operator==(const Attendee&) const = default;
    };

    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    bool isDeclined = false;
    bool hasAttendees = false;
    QString text;  // the event's address, location and notes, for link search
    QList<Attendee> attendees;

    // The entry's address, location and notes (those present) joined by line feeds; its
    // participants cleaned, without those with neither name nor address, each listed once
    // (by address, else by name in any letter case), the first occurrence kept.
    static CalendarEvent from(const CalendarEntry& entry);

    bool operator==(const CalendarEvent&) const = default;
};

size_t qHash(const CalendarEvent::Attendee& attendee, size_t seed = 0);

} // namespace pm
