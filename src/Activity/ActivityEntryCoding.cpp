/*
 * Turns an entry into a JSON object or its bytes and back: encode() wraps toJson(), and decode()
 * wraps fromJson(). Reading is all or nothing, so a caller gets either a complete entry or none,
 * and never one filled up with defaults.
 */
#include "Activity/ActivityEntryCoding.h"

#include "Foundation/ISODate.h"
#include "Foundation/JSONWriter.h"
#include "Foundation/UUIDText.h"

#include <QJsonDocument>

namespace pm::ActivityEntryCoding {

namespace {

// A missing key gives an undefined value, which isn't a string, so it fails just as null or a
// number does. An empty string passes.
std::optional<QString> requiredString(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

QJsonObject toJson(const ActivityEntry& entry)
{
    QJsonObject object{
        {QStringLiteral("id"), UUIDText::text(entry.id)},
        {QStringLiteral("date"), ISODate::write(entry.date)},
        {QStringLiteral("level"), rawValue(entry.level)},
        {QStringLiteral("category"), rawValue(entry.category)},
        {QStringLiteral("message"), entry.message},
    };
    // Without details the key is left out, which keeps an entry with empty details distinct from
    // one with none when it is read back.
    if (entry.details)
        object.insert(QStringLiteral("details"), *entry.details);
    return object;
}

QByteArray encode(const ActivityEntry& entry)
{
    return JSONWriter::write(toJson(entry), {.sortedKeys = true, .escapeSlashes = false, .pretty = false});
}

std::optional<ActivityEntry> fromJson(const QJsonObject& object)
{
    const auto id = requiredString(object, "id");
    const auto date = requiredString(object, "date");
    const auto level = requiredString(object, "level");
    const auto category = requiredString(object, "category");
    const auto message = requiredString(object, "message");
    // All five must be present before the parsing below dereferences them.
    if (!id || !date || !level || !category || !message)
        return std::nullopt;
    const auto parsedId = UUIDText::parse(*id);
    const auto parsedDate = ISODate::parse(*date);
    const auto parsedLevel = levelFromRaw(*level);
    const auto parsedCategory = categoryFromRaw(*category);
    if (!parsedId || !parsedDate || !parsedLevel || !parsedCategory)
        return std::nullopt;
    const QJsonValue details = object.value(QLatin1String("details"));
    // A missing key and null both mean no details; another kind, such as a number, refuses the
    // whole entry.
    if (!details.isUndefined() && !details.isNull() && !details.isString())
        return std::nullopt;
    std::optional<QString> detailsText;
    if (details.isString())
        detailsText = details.toString();
    return ActivityEntry{*parsedId, *parsedDate, *parsedLevel, *parsedCategory, *message, detailsText};
}

std::optional<ActivityEntry> decode(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // Valid JSON isn't enough: a line holding just an array parses without error and is still
    // refused.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

} // namespace pm::ActivityEntryCoding
