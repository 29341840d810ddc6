/*
 * Turns a session's record into JSON bytes and back, and keeps those bytes in a file of the
 * session's folder. Writing goes from encoded() through an atomic file write; reading takes the
 * file's text through decoded(), which checks the version, id, start and meeting id before it
 * gives a record. Attendees are handed to the RecordingTags coding in both directions, so the two
 * forms stay the same.
 */
#include "Recording/SessionRecord.h"

#include "Foundation/JSONRecord.h"
#include "Foundation/JSONWriter.h"
#include "Foundation/UUIDText.h"
#include "Platform/TextFiles.h"
#include "Recording/RecordingTags.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace pm {

namespace {

constexpr char kRecordAttendees[] = "attendees";
constexpr char kRecordID[] = "id";
constexpr char kRecordLabel[] = "label";
constexpr char kRecordMeetingID[] = "meetingID";
constexpr char kRecordStart[] = "start";
constexpr char kRecordVersion[] = "v";
constexpr int kRecordCurrentVersion = 1;

// Missing text and text that doesn't parse both come back as nullopt.
std::optional<QUuid> uuid(const std::optional<QString>& text)
{
    return text ? UUIDText::parse(*text) : std::nullopt;
}

// Writes the nested object out again so that decodeAttendees can check it. One bad attendee
// empties the list, but the record still reads.
QList<CalendarEvent::Attendee> attendeesIn(const std::optional<JSONRecord>& record)
{
    if (!record)
        return {};
    return RecordingTags::decodeAttendees(JSONWriter::write(record->object())).value_or(QList<CalendarEvent::Attendee>{});
}

} // namespace

QByteArray SessionRecord::encoded() const
{
    // The encoded attendees are parsed again so that they nest as an object, not as a string of
    // JSON.
    QJsonObject object{
        {QLatin1String(kRecordAttendees), QJsonDocument::fromJson(RecordingTags::encodeAttendees(attendees)).object()},
        {QLatin1String(kRecordID), UUIDText::text(id)},
        {QLatin1String(kRecordLabel), label},
        {QLatin1String(kRecordStart), startDate.toUTC().toString(Qt::ISODateWithMs)},
        {QLatin1String(kRecordVersion), kRecordCurrentVersion},
    };
    if (meetingID)
        object.insert(QLatin1String(kRecordMeetingID), UUIDText::text(*meetingID));
    return JSONWriter::write(object);
}

std::optional<SessionRecord> SessionRecord::decoded(const QByteArray& bytes)
{
    try {
        const JSONRecord record = JSONRecord::parse(bytes);
        if (record.integer(QLatin1String(kRecordVersion)) != kRecordCurrentVersion)
            return std::nullopt;
        const std::optional<QUuid> id = uuid(record.string(QLatin1String(kRecordID)));
        // Converted to UTC before the year check: 9999-12-31T23:30:00-01:00 falls in year 10000
        // and is refused.
        const QDateTime start =
            QDateTime::fromString(record.requiredString(QLatin1String(kRecordStart)), Qt::ISODateWithMs).toUTC();
        // Only what the record's own form can write back: years 1 to 9999 in UTC.
        if (!id || !start.isValid() || start.date().year() < 1 || start.date().year() > 9999)
            return std::nullopt;
        SessionRecord decoded{*id, start, record.requiredString(QLatin1String(kRecordLabel)), std::nullopt,
                              attendeesIn(record.record(QLatin1String(kRecordAttendees)))};
        // No meeting id is fine, but one that is there and doesn't parse refuses the whole record.
        if (const std::optional<QString> meeting = record.string(QLatin1String(kRecordMeetingID))) {
            decoded.meetingID = UUIDText::parse(*meeting);
            if (!decoded.meetingID)
                return std::nullopt;
        }
        return decoded;
    } catch (const DecodingError&) {
        // Only DecodingError becomes an absent record; other exceptions reach the caller.
        return std::nullopt;
    }
}

void SessionRecord::write(const QString& folder) const
{
    TextFiles::writeBytesAtomically(QDir(folder).filePath(QLatin1String(kFileName)), encoded());
}

std::optional<SessionRecord> SessionRecord::read(const QString& folder)
{
    const std::optional<QString> text = TextFiles::readUTF8(QDir(folder).filePath(QLatin1String(kFileName)));
    return text ? decoded(text->toUtf8()) : std::nullopt;
}

} // namespace pm
