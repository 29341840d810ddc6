#include "Transcription/SpeechAbilities.h"
#include "Transcription/SpeechOptionRefusals.h"

#include "Support/QtPrinters.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace pm;

namespace {

using Timestamps = SpeechModel::Timestamps;

SpeechModel entry(std::optional<bool> speakers, std::optional<Timestamps> timestamps,
                  std::optional<QStringList> formats = std::nullopt, std::optional<double> longestClip = std::nullopt)
{
    SpeechModel model;
    model.speakers = speakers;
    model.timestamps = timestamps;
    model.formats = std::move(formats);
    model.longestClip = longestClip;
    return model;
}

std::shared_ptr<UserDefaults> freshSuite()
{
    return UserDefaults::suite("test.abilities." + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

} // namespace

TEST(SpeechAbilities, AModelMissingFromTheTableGetsOpenDefaults)
{
    const SpeechAbilities abilities = SpeechAbilities::openRouter(std::nullopt, {});
    SpeechAbilities expected;
    expected.language = true;
    expected.languageWithTimestamps = true;
    expected.speakersOption = SpeechModel::SpeakersOption::diarize;
    expected.format = SliceFormat::flacMono16k;
    expected.longestSlice = 562.5;
    expected.automaticSlice = 300;
    expected.slicesAtOnce = 3;
    EXPECT_EQ(abilities, expected);
    EXPECT_EQ(abilities.limits(), (SpeechLimits{562.5, 562.5, 300, 3, SliceFormat::flacMono16k, true, true, false}));
}

TEST(SpeechAbilities, RefusedOptionsNarrowWhatTheTableSays)
{
    struct Case {
        const char* what;
        SpeechModel entry;
        QSet<SpeechOption> refused;
        SliceFormat format;
        double longestSlice;
        double automaticSlice;
        std::optional<Timestamps> timestamps;
        std::optional<bool> speakers;
    };
    const SpeechModel m4a = entry(true, Timestamps::word, QStringList{"m4a"}, 7200);
    const SpeechModel words = entry(true, Timestamps::word);
    const Case cases[] = {
        {"m4a listed", m4a, {}, SliceFormat::aacMono16k, 3600, 300, Timestamps::word, true},
        {"m4a refused", m4a, {SpeechOption::m4a}, SliceFormat::flacMono16k, 562.5, 300, Timestamps::word, true},
        {"m4a refused, wav listed", entry(true, Timestamps::word, QStringList{"m4a", "wav"}, 7200), {SpeechOption::m4a},
         SliceFormat::wavMono16k, 562.5, 300, Timestamps::word, true},
        {"m4a refused, flac listed", entry(true, Timestamps::word, QStringList{"m4a", "flac"}, 7200), {SpeechOption::m4a},
         SliceFormat::flacMono16k, 562.5, 300, Timestamps::word, true},
        {"only unknown formats", entry(true, Timestamps::word, QStringList{"mp3"}, 120), {}, SliceFormat::flacMono16k, 120,
         120, Timestamps::word, true},
        {"flac refused", entry(std::nullopt, std::nullopt), {SpeechOption::flac}, SliceFormat::wavMono16k, 562.5, 300,
         std::nullopt, std::nullopt},
        {"verbose_json refused", words, {SpeechOption::verboseJSON}, SliceFormat::flacMono16k, 562.5, 300,
         Timestamps::none, false},
        {"word times refused", words, {SpeechOption::wordTimestamps}, SliceFormat::flacMono16k, 562.5, 300,
         Timestamps::segment, true},
        {"word times refused, unknown timing", entry(true, std::nullopt), {SpeechOption::wordTimestamps},
         SliceFormat::flacMono16k, 562.5, 300, Timestamps::segment, true},
        {"diarize refused", words, {SpeechOption::diarize}, SliceFormat::flacMono16k, 562.5, 300, Timestamps::word, false},
    };
    for (const Case& c : cases) {
        const SpeechAbilities abilities = SpeechAbilities::openRouter(c.entry, c.refused);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(abilities.format, c.format);
        EXPECT_EQ(abilities.longestSlice, c.longestSlice);
        EXPECT_EQ(abilities.automaticSlice, c.automaticSlice);
        EXPECT_EQ(abilities.timestamps, c.timestamps);
        EXPECT_EQ(abilities.speakers, c.speakers);
    }

    SpeechModel facts = words;
    facts.keyterms = true;
    facts.languageWithTimestamps = false;
    facts.speakersOption = SpeechModel::SpeakersOption::azure;
    const SpeechAbilities narrowed = SpeechAbilities::openRouter(facts, {SpeechOption::keyterms, SpeechOption::language});
    EXPECT_EQ(narrowed.vocabulary, false);
    EXPECT_FALSE(narrowed.language);
    EXPECT_FALSE(narrowed.severalLanguages);
    EXPECT_FALSE(narrowed.languageWithTimestamps);
    EXPECT_EQ(narrowed.speakersOption, SpeechModel::SpeakersOption::azure);
    EXPECT_EQ(SpeechAbilities::openRouter(facts, {}).vocabulary, true);
}

TEST(SpeechAbilities, ByRouteGeminiIsFixedAndPromptRoutesHaveNone)
{
    SpeechModelTable table;
    table.models.insert("a/m", entry(false, Timestamps::segment, QStringList{"m4a"}, 7200));
    SpeechOptionRefusals refusals(freshSuite());
    refusals.remember(SpeechOption::m4a, "a/m");

    const std::optional<SpeechAbilities> gemini = SpeechAbilities::of({Route::gemini, "gemini-3.5-transcribe"}, table, refusals);
    ASSERT_TRUE(gemini);
    EXPECT_EQ(gemini->limits(), (SpeechLimits{1800, 1800, 240, 1, SliceFormat::aacMono16k, true, true, false}));
    EXPECT_TRUE(gemini->severalLanguages);
    EXPECT_EQ(gemini->vocabulary, false);
    EXPECT_FALSE(SpeechAbilities::of({Route::anthropic, "claude-sonnet-5-5"}, table, refusals));
    EXPECT_FALSE(SpeechAbilities::of({Route::claudeCode, "sonnet"}, table, refusals));

    for (const Route route : {Route::openRouter, Route::account}) {
        const std::optional<SpeechAbilities> listed = SpeechAbilities::of({route, "a/m"}, table, refusals);
        ASSERT_TRUE(listed);
        EXPECT_EQ(*listed, SpeechAbilities::openRouter(table.entry("a/m"), {SpeechOption::m4a}));
        EXPECT_EQ(listed->limits(), (SpeechLimits{562.5, 562.5, 300, 3, SliceFormat::flacMono16k, false, false, true}));
    }
}
