#pragma once
// What a recording session keeps about itself in its working folder ("session.json"), so that
// a later start can save the recording as it would have been saved: its id, start, label,
// call and attendees. A plain value; read and written on any thread.

#include "Detection/CalendarEvent.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace pm {

struct SessionRecord {
    static constexpr char kFileName[] = "session.json";

    QUuid id;
    QDateTime startDate;
    QString label;
    std::optional<QUuid> meetingID;
    QList<CalendarEvent::Attendee> attendees;

    // {"attendees":<the recording tags' attendee form>,"id":…,"label":…,"meetingID":…,
    // "start":<ISO 8601 with milliseconds, UTC>,"v":1}, keys sorted, no meeting id when none.
    QByteArray encoded() const;
    // Absent unless the bytes are that form; attendees that don't read count as none.
    static std::optional<SessionRecord> decoded(const QByteArray& bytes);

    // Replaces the folder's record in one step. Throws FileError.
    void write(const QString& folder) const;
    // The folder's record; absent when it has none or it doesn't read.
    static std::optional<SessionRecord> read(const QString& folder);

    bool operator==(const SessionRecord&) const = default;
};

} // namespace pm
