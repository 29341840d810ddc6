/*
 * Pins down what an activity entry is in memory and as text: the raw texts of its level and
 * category, its identity and its JSON form. The raw texts matter beyond display, since decoding
 * turns them back into values and refuses an entry with an unknown one. Encoding is compared byte
 * for byte, while decoding is tried on one valid object that is then broken one key at a time.
 */
#include "Activity/ActivityEntryCoding.h"
#include "ActivityTestSupport.h"
#include "Foundation/ISODate.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace pm;
using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;

TEST(ActivityEntry, LevelsAndCategoriesConvertToAndFromTheirRawTexts)
{
    const QStringList levelTexts{"info", "success", "warning", "error"};
    const QStringList levelTitles{"Info", "Success", "Warning", "Error"};
    ASSERT_EQ(allLevels().size(), levelTexts.size());
    for (int i = 0; i < levelTexts.size(); ++i) {
        const Level level = allLevels()[i];
        EXPECT_EQ(rawValue(level), levelTexts[i]);
        EXPECT_EQ(title(level), levelTitles[i]);
        EXPECT_EQ(levelFromRaw(levelTexts[i]), level);
    }
    const QStringList categoryTexts{"app", "detection", "recording", "transcription", "speakers", "analysis"};
    ASSERT_EQ(allCategories().size(), categoryTexts.size());
    for (int i = 0; i < categoryTexts.size(); ++i) {
        const Category category = allCategories()[i];
        EXPECT_EQ(rawValue(category), categoryTexts[i]);
        // Titles are the raw text with its first letter raised, so app gives App.
        EXPECT_EQ(title(category), categoryTexts[i].left(1).toUpper() + categoryTexts[i].mid(1));
        EXPECT_EQ(categoryFromRaw(categoryTexts[i]), category);
    }
    // Matching is exact: the titles Info and App are refused as raw texts, and so is an empty
    // text. Each is tried on both conversions, as no text here belongs to either.
    for (const QString unknown : {"Info", "", "warn", "App", "debug"}) {
        EXPECT_FALSE(levelFromRaw(unknown)) << qPrintable(unknown);
        EXPECT_FALSE(categoryFromRaw(unknown)) << qPrintable(unknown);
    }
}

TEST(ActivityEntry, LevelsAreOrderedByDeclaration)
{
    EXPECT_LT(Level::info, Level::success);
    EXPECT_LT(Level::success, Level::warning);
    EXPECT_LT(Level::warning, Level::error);
}

TEST(ActivityEntry, MakeGivesFreshIdsAndTheCurrentDate)
{
    // Two readings of the clock enclose the calls; equal times are allowed, because the dates
    // count in milliseconds and all of this can happen within one.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const ActivityEntry a = ActivityEntry::make(Level::warning, Category::speakers, "M", QStringLiteral("D"));
    const ActivityEntry b = ActivityEntry::make(Level::warning, Category::speakers, "M", QStringLiteral("D"));
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.id.isNull());
    EXPECT_GE(a.date, before);
    EXPECT_LE(a.date, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(a.details, QStringLiteral("D"));
    // Same content, different ids: equality takes the id in, so a copy equals its source but a
    // second make() doesn't.
    EXPECT_NE(a, b);
    ActivityEntry c = a;
    EXPECT_EQ(a, c);
    c.details = std::nullopt;
    EXPECT_NE(a, c);
}

TEST(ActivityEntryCoding, WritesSortedKeysUpperCaseIdAndPlainSlashes)
{
    ActivityEntry entry = activitytest::makeEntry(QStringLiteral("Saved \u201Ca/b\u201D"), 1790000000123, Level::success,
                                             Category::recording, QStringLiteral("/home/name/Documents\n\"x\""));
    entry.id = QUuid(QStringLiteral("{6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b}"));
    // The expected date text comes from ISODate, which leaves this test to pin the key order, the
    // escaping and the case of the id.
    const QString date = ISODate::write(entry.date);
    // The literal is split after \x9C because the next character, a, is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(ActivityEntryCoding::encode(entry),
              QByteArray("{\"category\":\"recording\",\"date\":\"") + date.toUtf8()
                  + "\",\"details\":\"/home/name/Documents\\n\\\"x\\\"\",\"id\":\"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B\","
                    "\"level\":\"success\",\"message\":\"Saved \xE2\x80\x9C" "a/b\xE2\x80\x9D\"}");
    entry.details = std::nullopt;
    EXPECT_FALSE(ActivityEntryCoding::encode(entry).contains("details"));
    EXPECT_EQ(ActivityEntryCoding::decode(ActivityEntryCoding::encode(entry)), entry);
}

TEST(ActivityEntryCoding, ReadsOnlyCompleteEntries)
{
    const QByteArray valid = R"({"category":"app","date":"2026-09-26T12:03:12.345Z","id":"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b","level":"info","message":"M"})";
    const auto entry = ActivityEntryCoding::decode(valid);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, QUuid(QStringLiteral("6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B")));
    EXPECT_EQ(entry->date, QDateTime::fromString(QStringLiteral("2026-09-26T12:03:12.345Z"), Qt::ISODateWithMs));
    EXPECT_FALSE(entry->details);

    // A null `details` reads the same as a missing one, and an unknown key is ignored.
    QJsonObject withExtras = QJsonDocument::fromJson(valid).object();
    withExtras.insert("unknown", 5);
    withExtras.insert("details", QJsonValue());
    EXPECT_EQ(ActivityEntryCoding::fromJson(withExtras), entry);

    // A null value in this table stands for taking the key out, not for writing null. The ids in
    // braces or with a line break are refused although their hex digits are right, and `details`
    // of the wrong type cost the whole entry, optional as they are.
    const struct {
        const char* key;
        QJsonValue value;
    } breakages[] = {
        {"id", QJsonValue()}, {"id", "not-a-uuid"}, {"id", "{6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b}"},
        {"id", "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b\n"},
        {"date", QJsonValue()}, {"date", "yesterday"}, {"date", 1790000000},
        {"level", QJsonValue()}, {"level", "debug"},
        {"category", QJsonValue()}, {"category", "network"},
        {"message", QJsonValue()}, {"message", 3},
        {"details", 7},
    };
    for (const auto& breakage : breakages) {
        QJsonObject object = QJsonDocument::fromJson(valid).object();
        if (breakage.value.isNull())
            object.remove(breakage.key);
        else
            object.insert(breakage.key, breakage.value);
        EXPECT_FALSE(ActivityEntryCoding::fromJson(object)) << breakage.key;
    }
    EXPECT_FALSE(ActivityEntryCoding::decode("not json"));
    // Valid JSON, but an array where an object is needed.
    EXPECT_FALSE(ActivityEntryCoding::decode("[1,2]"));
}
