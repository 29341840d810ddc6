#include "Transcription/SpeakerSamples.h"

#include "Support/QtPrinters.h"
#include "TranscriptLine.h"
#include "Transcription/SpeakerLines.h"

#include <gtest/gtest.h>

using namespace pm;
using test::line;

namespace {

using Durations = QList<std::optional<double>>;

const QString kLong = QString("word ").repeated(30);  // weighs 150

Transcript transcript(QList<Transcript::Segment> segments)
{
    Transcript result;
    result.segments = std::move(segments);
    return result;
}

SpeakerSample sample(qsizetype index, std::optional<double> start, double duration)
{
    return {index, start, duration, QStringLiteral("line %1").arg(index)};
}

QList<qsizetype> indices(const QList<SpeakerSample>& samples)
{
    QList<qsizetype> result;
    for (const SpeakerSample& s : samples)
        result.append(s.segmentIndex);
    return result;
}

} // namespace

TEST(SpeakerSamples, LinesLastUntilTheNextTimedLineCappedByTheirWords)
{
    const Transcript a = transcript({line(0, "Speaker 1", kLong), line(5, "Speaker 2", kLong), line({}, {}, ""),
                                     line(11, "Speaker 1", "OK."), line(30, "Speaker 2", kLong)});
    struct Case {
        const char* what;
        Transcript transcript;
        std::optional<double> audio;
        Durations expected;
    };
    const Case cases[] = {
        {"until the next line, untimed skipped, short line capped, last until the end", a, 42, {5, 6, {}, 1, 12}},
        {"without the recording the last one is estimated from its words", a, {}, {5, 6, {}, 1, 10}},
        {"out of order gives 0, never less",
         transcript({line(10, "Speaker 1", kLong), line(10, "Speaker 2", kLong), line(8, "Speaker 1", kLong)}), 20,
         {0, 0, 12}},
        {"untimed transcripts are estimated whatever the length",
         transcript({line({}, "Speaker 1", kLong), line({}, "Speaker 2", "Hi.")}), 60, {10, 0.2}},
        {"a last line shorter than its cap runs to the end", transcript({line(0, "Speaker 1", kLong)}), 3, {3}},
        {"no segments", transcript({}), 10, {}},
    };
    for (const Case& c : cases) {
        const Durations got = SpeakerSamples::durations(c.transcript, c.audio);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (qsizetype i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].has_value(), c.expected[i].has_value()) << c.what << " #" << i;
            if (got[i]) {
                EXPECT_NEAR(*got[i], *c.expected[i], 1e-9) << c.what << " #" << i;
            }
        }
    }
}

TEST(SpeakerSamples, WideScriptsWeighThreeUnitsAScalarAndEverythingElseOne)
{
    EXPECT_EQ(SpeakerSamples::spokenLength(u"今日は皆さんと来年の予算について話し合いましょう"), 72);
    EXPECT_EQ(SpeakerSamples::spokenLength(u"Hi, 한국 ｱ 😀!"), 4 + 6 + 1 + 1 + 1 + 1 + 1);
    EXPECT_EQ(SpeakerSamples::spokenLength(QString(QChar(0xD800))), 1);  // a lone surrogate counts once
    const Transcript japanese = transcript({line(0, "Speaker 1", QStringLiteral("今日は皆さんと来年の予算について話し合いましょう"))});
    EXPECT_DOUBLE_EQ(*SpeakerSamples::durations(japanese, 60)[0], 9);
}

TEST(SpeakerSamples, TurnsTalkTimeAndSharesCountOnlyLabelledLines)
{
    const Transcript fixture = transcript({line(0, "Speaker 1", kLong), line(4, "Speaker 1", kLong),
                                           line(10, "Speaker 2", kLong), line({}, {}, ""),
                                           line(12, "Speaker 2", kLong), line(20, "Speaker 1", kLong)});
    const QMap<QString, SpeakerStats> stats = SpeakerSamples::stats(fixture, 30);
    ASSERT_EQ(stats.keys(), (QList<QString>{"Speaker 1", "Speaker 2"}));
    EXPECT_EQ(stats["Speaker 1"].turns, 2);
    EXPECT_EQ(stats["Speaker 2"].turns, 1);
    EXPECT_DOUBLE_EQ(stats["Speaker 1"].talkTime, 20);
    EXPECT_DOUBLE_EQ(stats["Speaker 2"].talkTime, 10);
    EXPECT_NEAR(stats["Speaker 1"].share, 2.0 / 3, 1e-12);
    EXPECT_NEAR(stats["Speaker 2"].share, 1.0 / 3, 1e-12);

    const QMap<QString, SpeakerStats> silent = SpeakerSamples::stats(
        transcript({line(5, "Speaker 1", "a"), line(5, "Speaker 2", "b"), line(5, "Speaker 1", "c")}), 5);
    EXPECT_EQ(silent["Speaker 1"], (SpeakerStats{2, 0, 0}));
    EXPECT_TRUE(SpeakerSamples::stats(transcript({}), 5).isEmpty());
}

TEST(SpeakerSamples, PickPrefersThreeToTenSecondsSpreadThenLongerAwayFromThemThenShorterLongestFirst)
{
    struct Case {
        const char* what;
        QList<SpeakerSample> candidates;
        int count;
        QList<qsizetype> expected;
    };
    QList<SpeakerSample> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.append(sample(i, i * 60.0, 5));
    const Case cases[] = {
        {"earliest, latest and middle of many good lines", thirty, 3, {0, 14, 29}},
        {"6 s, 8 s, then 12 s", {sample(0, 0, 12), sample(1, 20, 6), sample(2, 40, 8)}, 3, {1, 2, 0}},
        {"longer ones far from the preferred",
         {sample(0, 0, 5), sample(1, 10, 12), sample(2, 100, 12), sample(3, 50, 15)}, 2, {0, 2}},
        {"shorter ones longest first, earlier on a tie",
         {sample(0, 0, 1), sample(1, 10, 2.5), sample(2, 20, 1), sample(3, 30, 2.5)}, 3, {1, 3, 0}},
        {"fewer candidates give fewer", {sample(0, 0, 4), sample(1, 5, 4)}, 3, {0, 1}},
        {"none give none", {}, 3, {}},
        {"untimed places by line", {sample(4, {}, 5), sample(1, {}, 5), sample(9, {}, 5)}, 2, {1, 9}},
        {"not a number falls into no group", {sample(0, 0, std::nan("")), sample(1, 1, 2)}, 3, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indices(SpeakerSamples::pick(c.candidates, c.count)), c.expected) << c.what;
}

TEST(SpeakerSamples, SamplesSkipBlankUntimedAndLateLinesAndKeepTheTextAsWritten)
{
    const Transcript fixture = transcript({line(0, "Speaker 1", "  " + kLong), line(10, "Speaker 2", " \t "),
                                           line({}, "Speaker 2", kLong), line(20, "Speaker 1", "Yes."),
                                           line(40, "Speaker 3", kLong), line(45, {}, kLong)});
    const QMap<QString, QList<SpeakerSample>> samples = SpeakerSamples::samples(fixture, 40);
    EXPECT_EQ(samples.keys(), (QList<QString>{"Speaker 1"}));
    ASSERT_EQ(samples["Speaker 1"].size(), 2);
    EXPECT_EQ(samples["Speaker 1"][0], (SpeakerSample{0, 0.0, 10, "  " + kLong}));
    EXPECT_EQ(samples["Speaker 1"][1].segmentIndex, 3);

    const Transcript untimed = transcript({line({}, "Speaker 1", "Hi."), line({}, "Speaker 1", kLong.left(60)),
                                           line({}, "Speaker 1", "Yes."), line({}, "Speaker 1", kLong)});
    const QList<SpeakerSample> read = SpeakerSamples::samples(untimed, 100)["Speaker 1"];
    EXPECT_EQ(indices(read), (QList<qsizetype>{1, 3, 2}));
    EXPECT_FALSE(read[0].start.has_value());
}

TEST(SpeakerSamples, TalkTimesReadInSecondsMinutesOrHours)
{
    const std::pair<double, const char*> cases[] = {
        {42, "42 s"}, {0, "1 s"}, {0.2, "1 s"}, {59.4, "59 s"}, {59.5, "1 min"}, {360, "6 min"},
        {3570, "1 h 00 min"}, {3900, "1 h 05 min"}, {-3, "1 s"}, {std::nan(""), "1 s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(SpeakerSamples::formatTalkTime(seconds), QString(text)) << seconds;
}

TEST(SpeakerSamples, ExcerptsAreCutBetweenWordsUnlessThatLosesAThird)
{
    const QString sentence = "Thanks everyone for joining today, we have a lot to cover so let's get started with "
                             "the budget review and then hiring.";
    ASSERT_EQ(sentence.size(), 118);
    const QString noSpaces = QStringLiteral("予算").repeated(80);
    struct Case {
        QString text;
        qsizetype limit;
        QString expected;
    };
    const Case cases[] = {
        {sentence, 100, "Thanks everyone for joining today, we have a lot to cover so let's get started with the budget…"},
        {"  Short line. ", 100, "Short line."},
        {noSpaces, 100, noSpaces.left(100) + QStringLiteral("…")},
        {"abcdefgh ij klm", 10, "abcdefgh…"},
        {"ab cdefghijkl", 10, "ab cdefghi…"},
        {"abcdefgh-–ijk", 10, "abcdefgh…"},
        {"abcdefg, –; more words", 12, "abcdefg…"},
        {"Zoe\u0301 Zoe\u0301 Zoe\u0301", 5, "Zoe\u0301…"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeakerSamples::excerpt(c.text, c.limit), c.expected) << c.text.toStdString();
}

TEST(SpeakerSamples, ThePlaybackWindowStartsJustBeforeTheSampleAndLastsOneToEightSeconds)
{
    struct Case {
        std::optional<double> start;
        double duration;
        std::optional<SpeakerSamples::PlaybackWindow> expected;
    };
    const Case cases[] = {
        {12, 20, SpeakerSamples::PlaybackWindow{11.8, 8}},
        {0.1, 5, SpeakerSamples::PlaybackWindow{0, 5}},
        {30, 0.4, SpeakerSamples::PlaybackWindow{29.8, 1}},
        {{}, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto window = SpeakerSamples::playbackWindow({0, c.start, c.duration, "x"});
        ASSERT_EQ(window.has_value(), c.expected.has_value());
        if (window) {
            EXPECT_NEAR(window->start, c.expected->start, 1e-9);
            EXPECT_DOUBLE_EQ(window->duration, c.expected->duration);
        }
    }
}

TEST(SpeakerLines, EachSpeakerByItsPlaceInFirstAppearanceWithItsOwnTurnsTalkAndSamples)
{
    // The recording ends at 40 s, when Speaker 3's only line starts and before Speaker 1's last:
    // neither is a sample. A line without a speaker doesn't end Speaker 1's turn.
    const SpeakerLines lines(transcript({line(0, "Speaker 2", kLong), line(10, "Speaker 1", kLong),
                                         line({}, {}, "A line without a speaker"), line(12, "Speaker 1", kLong),
                                         line(20, "Speaker 2", kLong), line(30, "Speaker 1", "Yes."),
                                         line(40, "Speaker 3", kLong), line(45, "Speaker 1", kLong)}),
                             40);
    EXPECT_EQ(lines.labels(), (QList<QString>{"Speaker 2", "Speaker 1", "Speaker 3"}));
    EXPECT_EQ(lines.count(), 3);
    const struct {
        QString label;
        qsizetype place;
        SpeakerStats stats;
        QList<qsizetype> samples;
    } speakers[] = {
        {"Speaker 2", 0, {2, 20, 20.0 / 36}, {0, 4}},
        {"Speaker 1", 1, {3, 11, 11.0 / 36}, {3, 1, 5}},
        {"Speaker 3", 2, {1, 5, 5.0 / 36}, {}},
    };
    for (const auto& speaker : speakers) {
        SCOPED_TRACE(speaker.label.toStdString());
        EXPECT_EQ(lines.place(speaker.label), speaker.place);
        EXPECT_EQ(lines.stats(speaker.place).turns, speaker.stats.turns);
        EXPECT_DOUBLE_EQ(lines.stats(speaker.place).talkTime, speaker.stats.talkTime);
        EXPECT_NEAR(lines.stats(speaker.place).share, speaker.stats.share, 1e-12);
        EXPECT_EQ(indices(lines.samples(speaker.place)), speaker.samples);
    }
    EXPECT_EQ(lines.place("Nobody"), -1);
    EXPECT_EQ(SpeakerLines().count(), 0);
}
