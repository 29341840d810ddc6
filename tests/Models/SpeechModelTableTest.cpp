#include "Models/SpeechModelTable.h"

#include "Support/QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace pm;

namespace {

using Timestamps = SpeechModel::Timestamps;

SpeechModel entryRead(const QByteArray& entryJSON)
{
    const SpeechModelTable table = SpeechModelTable::decode(R"({"models":{"m":)" + entryJSON + "}}");
    EXPECT_TRUE(table.models.contains("m")) << entryJSON.constData();
    return table.models.value("m");
}

// Restores the default locale after a test that sets one.
class DefaultLocale : public testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(m_saved); }
    QLocale m_saved;
};

} // namespace

TEST(SpeechModelTable, ReadsEachEntryAndFieldOnItsOwn)
{
    const SpeechModelTable table = SpeechModelTable::decode(
        R"({"updated":"2027-03-01","models":{"a/new-kind":{"speakers":true,"timestamps":"character","longestClip":600},)"
        R"("a/changed":{"speakers":"yes","timestamps":"segment","pricePerHour":0.5},"a/broken":"not a model"}})");

    SpeechModel newKind;
    newKind.speakers = true;
    newKind.longestClip = 600;
    SpeechModel changed;
    changed.timestamps = Timestamps::segment;
    changed.pricePerHour = 0.5;
    SpeechModelTable expected;
    expected.updated = "2027-03-01";
    expected.models = {{"a/new-kind", newKind}, {"a/changed", changed}};
    EXPECT_EQ(table, expected);
}

TEST(SpeechModelTable, WholeReadFailsOnlyWithoutAModelsObject)
{
    const QByteArray unreadable[] = {
        R"({"updated":"2027-03-01"})", R"({"models":[]})", R"({"models":"none"})", "[1,2]", "<html>", "",
    };
    for (const QByteArray& data : unreadable)
        EXPECT_THROW(SpeechModelTable::decode(data), SpeechModelTable::ReadError) << data.constData();

    const SpeechModelTable table = SpeechModelTable::decode(R"({"updated":3,"models":{},"currency":"EUR"})");
    EXPECT_EQ(table, SpeechModelTable::empty());
}

TEST(SpeechModelTable, AFieldThatDoesntReadIsAbsent)
{
    struct Case {
        QByteArray entry;
        bool (*absent)(const SpeechModel&);
    };
    const Case cases[] = {
        {R"({"formats":["mp3",3]})", [](const SpeechModel& m) { return !m.formats; }},
        {R"({"keyterms":null})", [](const SpeechModel& m) { return !m.keyterms; }},
        {R"({"longestClip":0})", [](const SpeechModel& m) { return !m.longestClip; }},
        {R"({"longestClip":-60})", [](const SpeechModel& m) { return !m.longestClip; }},
        {R"({"longestClip":"600"})", [](const SpeechModel& m) { return !m.longestClip; }},
        {R"({"pricePerHour":"0.3"})", [](const SpeechModel& m) { return !m.pricePerHour; }},
        {R"({"speakersOption":"Azure"})", [](const SpeechModel& m) { return !m.speakersOption; }},
        {R"({"warning":"down"})", [](const SpeechModel& m) { return !m.warning; }},
        {R"({"warning":{"since":"2026-11-01"}})", [](const SpeechModel& m) { return !m.warning; }},
    };
    for (const Case& c : cases) {
        const SpeechModel model = entryRead(c.entry);
        EXPECT_TRUE(c.absent(model)) << c.entry.constData();
    }
    EXPECT_EQ(entryRead(R"({"longestClip":0.5})").longestClip, 0.5);
    EXPECT_EQ(entryRead(R"({"formats":["mp3","m4a"]})").formats, QStringList({"mp3", "m4a"}));
    EXPECT_EQ(entryRead(R"({"keyterms":false})").keyterms, false);
}

TEST(SpeechModelTable, WritesWhatItReadsAndLeavesAbsentValuesOut)
{
    const QByteArray full =
        R"({"models":{"a/m":{"formats":["mp3","m4a"],"keyterms":true,"languageWithTimestamps":false,)"
        R"("longestClip":1800,"note":"Files up to 25 MB.","priceBasis":"Per hour.","pricePerHour":0.36,)"
        R"("speakers":false,"speakersOption":"azure","timestamps":"word",)"
        R"("warning":{"error":"503: No endpoints found","since":"2026-11-01"}},"b/m":{}},"updated":"2026-09-30"})";
    const SpeechModelTable table = SpeechModelTable::decode(full);
    EXPECT_EQ(table.encoded(), full);
    EXPECT_EQ(SpeechModelTable::empty().encoded(), QByteArray(R"({"models":{}})"));

    const SpeechModelTable bare = table.withoutPrices();
    EXPECT_EQ(bare.updated, table.updated);
    SpeechModel expected = table.models.value("a/m");
    expected.pricePerHour.reset();
    expected.priceBasis.reset();
    EXPECT_EQ(bare.models.value("a/m"), expected);
    EXPECT_TRUE(bare.models.value("a/m").warning);
    EXPECT_EQ(bare.models.value("b/m"), SpeechModel());
}

TEST(SpeechModelTable, SummaryNamesWhatIsKnown)
{
    struct Case {
        SpeechModel model;
        QString summary;
    };
    const auto clip = [](double seconds) {
        SpeechModel model;
        model.longestClip = seconds;
        return model;
    };
    SpeechModel onlyPrice;
    onlyPrice.pricePerHour = 0.2;
    SpeechModel full = clip(1800);
    full.speakers = true;
    full.timestamps = Timestamps::word;
    full.keyterms = true;
    SpeechModel silent;
    silent.speakers = false;
    silent.timestamps = Timestamps::segment;
    silent.keyterms = false;
    const Case cases[] = {
        {clip(90), "Up to 2 min"},
        {clip(600), "Up to 10 min"},
        {clip(3599), "Up to 60 min"},
        {clip(3600), "Up to 1 h"},
        {clip(5400), "Up to 1.5 h"},
        {onlyPrice, "Capabilities unknown"},
        {full, "Speakers · Word times · Vocabulary · Up to 30 min"},
        {silent, "Segment times"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.model.summary(), c.summary);
}

TEST_F(DefaultLocale, WarningSentenceWritesTheDayInTheUsersLocale)
{
    const SpeechModel::Warning warning{"2026-11-01", "503: No endpoints found"};
    struct Case {
        QLocale locale;
        QString since;
        QString sentence;
    };
    const QString rest = QStringLiteral(
        ", Failing Model has failed Parleyminder's check, which sends it a sample recording (503: No endpoints found). "
        "Transcriptions with it may fail until it works again.");
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "2026-11-01", "Since 1 November 2026" + rest},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2026-11-01", "Since November 1, 2026" + rest},
        {QLocale(QLocale::German, QLocale::Germany), "2026-11-01", "Since 1. November 2026" + rest},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "soon", "Since soon" + rest},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "2026-13-01", "Since 2026-13-01" + rest},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ((SpeechModel::Warning{c.since, warning.error}).sentence("Failing Model"), c.sentence)
            << c.locale.name().toStdString();
    }
}
