/*
 * Checks that a table of recording durations survives both encoding to bytes and a trip through a
 * file, and that decoding drops what it can't accept instead of repairing it. A shared builder
 * makes entries whose size, modification time and duration can each be absent. The round-trip test
 * compares whole tables, the decoding test just the paths that remain.
 */
#include "Library/DurationCache.h"

#include "Support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm {
namespace {

DurationCache::Entry entry(std::optional<qint64> size, std::optional<qint64> modifiedMSecs, std::optional<double> duration)
{
    DurationCache::Entry made;
    made.stamp.size = size;
    // Presence is tested on the optional, not on its value: -5 below is a real time, 5 ms before
    // the epoch.
    if (modifiedMSecs)
        made.stamp.modified = QDateTime::fromMSecsSinceEpoch(*modifiedMSecs, Qt::UTC);
    made.duration = duration;
    return made;
}

TEST(DurationCacheTest, WrittenEntriesReadBackTheSameWithAndWithoutEachPart)
{
    // Values that a careless format would lose: 123 ms beyond the full second, a double that needs
    // 17 digits (0.1 + 0.2), and a size of 0, which differs from no size.
    const DurationCache::Entries entries{
        {QStringLiteral("/r/2026-09-01 call.m4a"), entry(1024, 1790000000123, 3.25)},
        {QStringLiteral("/r/not audio.m4a"), entry(17, 1790000000000, std::nullopt)},
        {QStringLiteral("/r/unstamped.m4a"), entry(std::nullopt, std::nullopt, 0.1 + 0.2)},
        {QStringLiteral("/r/é “quoted”.m4a"), entry(0, -5, 86400.5)},
    };
    EXPECT_EQ(DurationCache::decode(DurationCache::encode(entries)), entries);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Caches/Parleyminder/Durations.json"));
    ASSERT_TRUE(DurationCache::write(path, entries)) << "the missing folders are made";
    EXPECT_EQ(DurationCache::read(path), entries);
    // A missing file reads as an empty table, not as an error.
    EXPECT_TRUE(DurationCache::read(folder.filePath(QStringLiteral("none.json"))).isEmpty());
}

TEST(DurationCacheTest, WhatDoesntReadIsLeftOutNeverGuessed)
{
    // A wrong version empties the whole table, while a bad field costs just its own entry: in the
    // last row /b goes because of -3 and /a stays.
    const struct {
        const char* bytes;
        QStringList kept;
    } cases[] = {
        {"", {}},
        {"{\"files\":[", {}},
        {"[]", {}},
        {"{\"files\":[{\"path\":\"/a\",\"size\":1,\"duration\":2}]}", {}},                 // no version
        {"{\"files\":[{\"path\":\"/a\",\"size\":1,\"duration\":2}],\"version\":3}", {}},   // a later one
        {"{\"files\":[{\"path\":\"/a\",\"size\":1,\"duration\":2}],\"version\":1}", {}},   // estimated lengths
        {"{\"files\":[{\"path\":\"/a\",\"size\":1,\"duration\":2}],\"version\":2}", {"/a"}},
        {"{\"files\":[{\"path\":\"\",\"size\":1}],\"version\":2}", {}},
        {"{\"files\":[{\"path\":\"/a\",\"size\":-1}],\"version\":2}", {}},
        {"{\"files\":[{\"path\":\"/a\",\"size\":1.5}],\"version\":2}", {}},
        {"{\"files\":[{\"path\":\"/a\",\"size\":1e300}],\"version\":2}", {}},
        {"{\"files\":[{\"path\":\"/a\",\"size\":\"1\"}],\"version\":2}", {}},
        {"{\"files\":[{\"path\":\"/a\",\"modified\":0.5}],\"version\":2}", {}},
        {"{\"files\":[{\"path\":\"/a\",\"duration\":-1}],\"version\":2}", {}},
        {"{\"files\":[{\"path\":\"/a\",\"duration\":\"3\"}],\"version\":2}", {}},
        {"{\"files\":[{\"path\":\"/a\",\"duration\":3},{\"path\":\"/b\",\"duration\":-3}],\"version\":2}", {"/a"}},
    };
    for (const auto& shown : cases) {
        QStringList kept = DurationCache::decode(QByteArray(shown.bytes)).keys();
        // Lists compare by position, so sorting frees the check from the table's own order.
        kept.sort();
        EXPECT_EQ(kept, shown.kept) << shown.bytes;
    }
}

} // namespace
} // namespace pm
