/*
 * Converts the table of known durations to versioned JSON and back, with read() and write()
 * putting file access around encode() and decode(). Reading is strict but quiet: a wrong version
 * empties the whole result, while a bad value costs only its own entry. Callers thus meet missing
 * entries rather than errors, and have to be ready to read a duration again.
 */
#include "Library/DurationCache.h"

#include "Foundation/JSONWriter.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace pm::DurationCache {

namespace {

// 2: lengths that the container only estimated are measured; caches of 1 hold the estimates.
constexpr int kVersion = 2;
const QString kVersionKey = QStringLiteral("version");
const QString kFilesKey = QStringLiteral("files");
const QString kPathKey = QStringLiteral("path");
const QString kSizeKey = QStringLiteral("size");
const QString kModifiedKey = QStringLiteral("modified");
const QString kDurationKey = QStringLiteral("duration");

// Whole numbers that a double holds exactly; anything else is not ours.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    // Above this a double skips whole numbers: 9007199254740993 would come back as
    // 9007199254740992. The limit also keeps the cast to qint64 in range.
    constexpr double kLargest = 9007199254740992.0;   // 2^53
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 12.0 is accepted as 12, while 12.5 is refused rather than rounded.
    if (!std::isfinite(number) || std::floor(number) != number || std::abs(number) > kLargest)
        return std::nullopt;
    return qint64(number);
}

// A member that is missing or null stands for a value that was absent.
bool present(const QJsonValue& value)
{
    return !value.isNull() && !value.isUndefined();
}

QJsonValue optionalNumber(std::optional<qint64> value)
{
    // Absent values are written as null, which present() reads as absent again, so an entry
    // survives the round trip.
    return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
}

std::optional<std::pair<QString, Entry>> entry(const QJsonValue& value)
{
    // A value that isn't an object becomes an empty one here, and is refused for its empty path.
    const QJsonObject object = value.toObject();
    const QString path = object.value(kPathKey).toString();
    if (path.isEmpty())
        return std::nullopt;
    Entry read;
    const QJsonValue size = object.value(kSizeKey);
    if (present(size)) {
        read.stamp.size = wholeNumber(size);
        // A size that is there but unreadable voids the entry; letting it pass as absent would
        // produce a different stamp from the one saved.
        if (!read.stamp.size || *read.stamp.size < 0)
            return std::nullopt;
    }
    const QJsonValue modified = object.value(kModifiedKey);
    if (present(modified)) {
        // Unlike a size, a time may be negative: -1000 is one second before the epoch.
        const std::optional<qint64> milliseconds = wholeNumber(modified);
        if (!milliseconds)
            return std::nullopt;
        read.stamp.modified = QDateTime::fromMSecsSinceEpoch(*milliseconds, Qt::UTC);
    }
    const QJsonValue duration = object.value(kDurationKey);
    if (present(duration)) {
        // Fractions are fine here. An absent duration still yields an entry, since "no duration"
        // is itself an answer worth keeping.
        if (!duration.isDouble() || !std::isfinite(duration.toDouble()) || duration.toDouble() < 0)
            return std::nullopt;
        read.duration = duration.toDouble();
    }
    return std::pair{path, read};
}

} // namespace

QByteArray encode(const Entries& entries)
{
    QJsonArray files;
    // The array follows the hash's order, which is arbitrary, so nothing may depend on it.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const Entry& kept = it.value();
        const std::optional<qint64> modified =
            kept.stamp.modified ? std::optional(kept.stamp.modified->toMSecsSinceEpoch()) : std::nullopt;
        files.append(QJsonObject{
            {kPathKey, it.key()},
            {kSizeKey, optionalNumber(kept.stamp.size)},
            {kModifiedKey, optionalNumber(modified)},
            {kDurationKey, kept.duration ? QJsonValue(*kept.duration) : QJsonValue(QJsonValue::Null)},
        });
    }
    return JSONWriter::write(QJsonObject{{kVersionKey, kVersion}, {kFilesKey, files}});
}

Entries decode(const QByteArray& bytes)
{
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    // A missing or odd version gives an empty optional, which never equals kVersion. Bytes that
    // aren't JSON end here too, since they parse to an empty object.
    if (wholeNumber(root.value(kVersionKey)) != kVersion)
        return {};
    Entries entries;
    for (const QJsonValue& value : root.value(kFilesKey).toArray()) {
        if (auto read = entry(value))
            entries.insert(read->first, read->second);
    }
    return entries;
}

Entries read(const QString& path)
{
    const std::optional<QByteArray> bytes = TextFiles::readBytes(path);
    return bytes ? decode(*bytes) : Entries{};
}

bool write(const QString& path, const Entries& entries)
{
    try {
        // The folder may not exist yet at the first write. Encoding and both file steps sit inside
        // the try, so a standard exception from one of them becomes false.
        Files::makeFolder(QFileInfo(path).path());
        TextFiles::writeBytesAtomically(path, encode(entries));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pm::DurationCache
