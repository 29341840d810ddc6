// The attendees item's JSON form.
#include "Recording/RecordingTags.h"

#include "Foundation/JSONWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pm {

namespace {

// These keys and the version are the stored format: data written with other values no longer reads
// back. The fallback literal in encodeAttendees repeats "a", "v" and 1 by hand and has to change
// with them.
constexpr char kList[] = "a";
constexpr char kName[] = "n";
constexpr char kEmail[] = "e";
constexpr char kVersionKeyName[] = "v";
constexpr int kCurrentVersion = 1;

// One value that isn't a string, even under an unknown key, refuses the attendee, and
// decodeAttendees then refuses the whole list: {"n":"Ann","x":1} gives nullopt.
std::optional<RecordingTags::Attendee> attendeeFrom(const QJsonObject& object)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!it.value().isString())
            return std::nullopt;
    RecordingTags::Attendee attendee;
    // A missing name reads as an empty string, while a missing email stays absent, distinct from
    // an empty one.
    attendee.name = object.value(QLatin1String(kName)).toString();
    if (object.contains(QLatin1String(kEmail)))
        attendee.email = object.value(QLatin1String(kEmail)).toString();
    return attendee;
}

} // namespace

QByteArray RecordingTags::encodeAttendees(const QList<Attendee>& attendees)
{
    QJsonArray list;
    for (const Attendee& attendee : attendees) {
        QJsonObject object{{QLatin1String(kName), attendee.name}};
        // An absent email is left out rather than written as null, which attendeeFrom would
        // refuse.
        if (attendee.email)
            object.insert(QLatin1String(kEmail), *attendee.email);
        list.append(object);
    }
    const QByteArray json = JSONWriter::write(QJsonObject{{QLatin1String(kList), list}, {QLatin1String(kVersionKeyName), kCurrentVersion}});
    return json.isEmpty() ? QByteArrayLiteral("{\"a\":[],\"v\":1}") : json;
}

std::optional<QList<RecordingTags::Attendee>> RecordingTags::decodeAttendees(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(QLatin1String(kVersionKeyName));
    // 1 and 1.0 pass; 1.5, "1" and a missing version don't.
    if (!version.isDouble() || version.toDouble() != kCurrentVersion)
        return std::nullopt;
    const QJsonValue list = root.value(QLatin1String(kList));
    if (!list.isArray())
        return std::nullopt;
    QList<Attendee> attendees;
    for (const QJsonValue& value : list.toArray()) {
        if (!value.isObject())
            return std::nullopt;
        const std::optional<Attendee> attendee = attendeeFrom(value.toObject());
        if (!attendee)
            return std::nullopt;
        // Drops an entry with neither name nor email, so {"n":""} disappears on reading while
        // {"n":"","e":""} stays.
        if (!attendee->name.isEmpty() || attendee->email)
            attendees.append(*attendee);
    }
    return attendees;
}

} // namespace pm
