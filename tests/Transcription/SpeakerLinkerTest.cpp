/*
 * Checks how the words of overlapping slices become one list without repeats and with speakers
 * that stay the same across slices. merge() takes the slices' words, their start times and the
 * overlap. Words heard by both slices are matched by key and time, and those matches choose where
 * one slice hands over to the next and vote on which labels belong together. The report gives
 * matched words, linked speakers and new speakers per boundary, and the number of speakers
 * overall.
 */
#include "Transcription/SpeakerLinker.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

PlacedWord word(const QString& text, std::optional<double> start, std::optional<QString> speaker, int part)
{
    PlacedWord placed;
    placed.key = text.toLower();
    placed.piece = u' ' + text;
    placed.start = start;
    // The end follows from the start, so a word without a start has neither.
    placed.end = start ? std::optional<double>(*start + 0.4) : std::nullopt;
    placed.speaker = std::move(speaker);
    placed.part = part;
    return placed;
}

QStringList keys(const QList<PlacedWord>& words)
{
    QStringList out;
    for (const PlacedWord& w : words)
        out.append(w.key);
    return out;
}

// Looks at the first word with the key and tells a word without a speaker from a word that isn't
// there.
QString speakerAt(const QList<PlacedWord>& words, const QString& key)
{
    for (const PlacedWord& w : words) {
        if (w.key == key)
            return w.speaker.value_or(u"(none)"_qs);
    }
    return u"(missing)"_qs;
}

// Two slices meeting at 30 s with 10 s of overlap. Slice 0 hears w0…w29, one a second, "spk_0" until
// 25 s and "spk_1" after. Slice 1 hears the overlap again with the labels swapped, two of its words
// written otherwise, then w30…w40 where a third person ("spk_2") speaks from 35 s.
QList<QList<PlacedWord>> swappedSlices()
{
    QList<PlacedWord> first;
    for (int t = 0; t < 30; ++t)
        first.append(word(u"w%1"_qs.arg(t), t, t < 25 ? u"spk_0"_qs : u"spk_1"_qs, 0));
    QList<PlacedWord> second;
    for (int t = 20; t <= 40; ++t) {
        const QString text = t == 21 ? u"other"_qs : t == 27 ? u"else"_qs : u"w%1"_qs.arg(t);
        const QString label = t < 25 ? u"spk_1"_qs : t < 35 ? u"spk_0"_qs : u"spk_2"_qs;
        // The shift of 0.2 s imitates two slices timing the same word slightly differently and
        // stays within the matching limit.
        second.append(word(text, t + 0.2, label, 1));
    }
    return {first, second};
}

} // namespace

TEST(SpeakerLinker, ReportsMatchedLinkedAndNewSpeakersPerBoundary)
{
    const auto merged = SpeakerLinker::merge(swappedSlices(), {0, 30}, 10, true);
    // The overlap holds ten words of slice 0, and w21 and w27 were written otherwise, which leaves
    // 8 matches. Two labels are linked by four matches each; "spk_2" speaks after the overlap, has
    // no match and is new.
    EXPECT_EQ(merged.report.boundaries, (QList<SpeakerLinker::Report::Boundary>{{8, 2, 1}}));
    EXPECT_EQ(merged.report.speakerCount, 3);
}

// The overlap runs from 20 to 30 s, so its middle is 25 s. "other" at 21 s falls before the
// handover and is dropped in favour of w21, while "else" at 27 s falls after it and replaces w27.
TEST(SpeakerLinker, KeepsEveryOverlapWordOnceCuttingAtTheMiddle)
{
    const auto merged = SpeakerLinker::merge(swappedSlices(), {0, 30}, 10, true);
    QStringList expected;
    for (int t = 0; t <= 40; ++t)
        expected.append(t == 27 ? u"else"_qs : u"w%1"_qs.arg(t));
    EXPECT_EQ(keys(merged.words), expected);
    // The anchor is w25 of slice 0 (nearest 25 s): slice 1 takes over right after it.
    EXPECT_EQ(merged.words[25].part, 0);
    EXPECT_EQ(merged.words[26].part, 1);
}

TEST(SpeakerLinker, SwappedLabelsAreLinkedBackToTheSameSpeakers)
{
    const auto merged = SpeakerLinker::merge(swappedSlices(), {0, 30}, 10, true);
    const QString firstPerson = speakerAt(merged.words, u"w3"_qs);
    const QString secondPerson = speakerAt(merged.words, u"w25"_qs);
    // Linked speakers are numbered as they first appear in the merged words, whatever their labels
    // were.
    EXPECT_EQ(firstPerson, u"#1");
    EXPECT_EQ(secondPerson, u"#2");
    EXPECT_EQ(speakerAt(merged.words, u"w30"_qs), secondPerson); // "spk_0" of slice 1
    EXPECT_EQ(speakerAt(merged.words, u"w36"_qs), u"#3");
}

// Matching still decides the cut, so 41 words remain, but nothing is linked or renamed. w3 and w30
// therefore share "spk_0" although different people say them, and the count is of distinct labels.
TEST(SpeakerLinker, WithoutLinkingLabelsStayAndDuplicatesStillGo)
{
    const auto merged = SpeakerLinker::merge(swappedSlices(), {0, 30}, 10, false);
    EXPECT_EQ(merged.report.boundaries, (QList<SpeakerLinker::Report::Boundary>{{8, 0, 0}}));
    EXPECT_EQ(merged.words.size(), 41);
    EXPECT_EQ(speakerAt(merged.words, u"w3"_qs), u"spk_0");
    EXPECT_EQ(speakerAt(merged.words, u"w30"_qs), u"spk_0");
    EXPECT_EQ(merged.report.speakerCount, 3);
}

// Without matches the cut is the middle of the overlap, 50 − 10 / 2 = 45 s. Slice 0 loses its word
// at 46 s and slice 1 its word at 41 s, while a word at exactly 45 s belongs to slice 1. Words
// without a time can't be judged and stay.
TEST(SpeakerLinker, WithoutMatchesCutsByStartTimeAndEveryLabelIsNew)
{
    // Passages (empty keys) never match.
    QList<PlacedWord> first{word({}, 40, u"A"_qs, 0), word({}, 44.9, u"A"_qs, 0), word({}, 46, u"A"_qs, 0),
                            word({}, std::nullopt, u"A"_qs, 0)};
    QList<PlacedWord> second{word({}, 41, u"A"_qs, 1), word({}, 45, u"B"_qs, 1), word({}, std::nullopt, u"A"_qs, 1)};
    const auto merged = SpeakerLinker::merge({first, second}, {0, 50}, 10, true);
    EXPECT_EQ(merged.report.boundaries, (QList<SpeakerLinker::Report::Boundary>{{0, 0, 2}}));
    QList<std::optional<double>> starts;
    QStringList speakers;
    for (const PlacedWord& w : merged.words) {
        starts.append(w.start);
        speakers.append(*w.speaker);
    }
    EXPECT_EQ(starts, (QList<std::optional<double>>{40, 44.9, std::nullopt, 45, std::nullopt}));
    // The label "A" alone links nothing across slices. In slice 1 it becomes #3, after "B",
    // because its earlier word was cut away before the numbering.
    EXPECT_EQ(speakers, (QStringList{"#1", "#1", "#1", "#2", "#3"}));
}

// The limit holds in both directions and includes exactly 0.5 s. Equal words without times don't
// match.
TEST(SpeakerLinker, MatchRuleAllowsHalfASecond)
{
    struct Case {
        double later;
        bool matches;
    };
    for (const Case& c : {Case{10.5, true}, Case{9.5, true}, Case{10.51, false}, Case{1.2 + 9.3, true}}) {
        const auto pairs = SpeakerLinker::matchWords({word(u"yes"_qs, 10, {}, 0)}, {word(u"yes"_qs, c.later, {}, 1)});
        EXPECT_EQ(pairs.size(), c.matches ? 1 : 0) << c.later;
    }
    EXPECT_TRUE(SpeakerLinker::matchWords({word(u"yes"_qs, std::nullopt, {}, 0)}, {word(u"yes"_qs, std::nullopt, {}, 1)}).isEmpty());
}

// The pairs are indexes into the earlier and the later list. "a" and "b" come in opposite order,
// so just one of them can match; the tie gives up the earlier list's first word and keeps "b", the
// pair 1 and 0.
TEST(SpeakerLinker, LongestCommonSubsequenceTieSkipsAnEarlierWord)
{
    const QList<PlacedWord> earlier{word(u"a"_qs, 1, {}, 0), word(u"b"_qs, 1.2, {}, 0)};
    const QList<PlacedWord> later{word(u"b"_qs, 1.1, {}, 1), word(u"a"_qs, 1.3, {}, 1)};
    EXPECT_EQ(SpeakerLinker::matchWords(earlier, later), (QList<std::pair<qsizetype, qsizetype>>{{1, 0}}));

    const QList<PlacedWord> longer{word(u"x"_qs, 1, {}, 0), word(u"a"_qs, 2, {}, 0), word(u"b"_qs, 3, {}, 0),
                                   word(u"c"_qs, 4, {}, 0)};
    const QList<PlacedWord> shorter{word(u"a"_qs, 2, {}, 1), word(u"c"_qs, 4, {}, 1), word(u"y"_qs, 5, {}, 1)};
    // Unmatched words may lie between matches: "b" is passed over, and both indexes still rise.
    EXPECT_EQ(SpeakerLinker::matchWords(longer, shorter), (QList<std::pair<qsizetype, qsizetype>>{{1, 0}, {3, 1}}));
}

// Both later labels match the one speaker "A", who can take a single label. The one with more
// matches wins, 3 against 2, and at 2 against 2 the label that sorts first does. The other becomes
// a new speaker.
TEST(SpeakerLinker, VoteLinksTheStrongerLaterLabelAndSortsTies)
{
    struct Case {
        int xMatches;
        int yMatches;
        QString linked; // the later label that joins slice 0's speaker
    };
    for (const Case& c : {Case{3, 2, u"x"_qs}, Case{2, 3, u"y"_qs}, Case{2, 2, u"x"_qs}}) {
        QList<PlacedWord> first;
        QList<PlacedWord> second;
        int t = 20;
        for (int k = 0; k < c.xMatches + c.yMatches; ++k, ++t) {
            first.append(word(u"w%1"_qs.arg(t), t, u"A"_qs, 0));
            second.append(word(u"w%1"_qs.arg(t), t, k < c.xMatches ? u"x"_qs : u"y"_qs, 1));
        }
        // These two words come after the overlap, so they survive the cut and show which number
        // each label got.
        second.append(word(u"tail"_qs, 31, u"x"_qs, 1));
        second.append(word(u"end"_qs, 32, u"y"_qs, 1));
        const auto merged = SpeakerLinker::merge({first, second}, {0, 30}, 10, true);
        EXPECT_EQ(merged.report.boundaries.constFirst().linkedSpeakers, 1);
        EXPECT_EQ(merged.report.boundaries.constFirst().newSpeakers, 1);
        EXPECT_EQ(speakerAt(merged.words, c.linked == u"x" ? u"tail"_qs : u"end"_qs), u"#1") << c.xMatches << c.yMatches;
        EXPECT_EQ(speakerAt(merged.words, c.linked == u"x" ? u"end"_qs : u"tail"_qs), u"#2") << c.xMatches << c.yMatches;
    }
}

// The search for matches doesn't reach back to slice 0, so its "b" is not paired with the one in
// slice 2. That one goes because 2 s lies before the cut at 60 − 5 = 55 s. The empty slice still
// has its boundary in the report.
TEST(SpeakerLinker, OnlyThePreviousSliceIsTrimmed)
{
    // Slice 1 kept nothing, so slice 2 finds no earlier candidates and joins by time.
    QList<PlacedWord> first{word(u"a"_qs, 1, {}, 0), word(u"b"_qs, 2, {}, 0)};
    QList<PlacedWord> second;
    QList<PlacedWord> third{word(u"b"_qs, 2, {}, 2), word(u"c"_qs, 61, {}, 2)};
    const auto merged = SpeakerLinker::merge({first, second, third}, {0, 30, 60}, 10, true);
    EXPECT_EQ(keys(merged.words), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(merged.report.boundaries, (QList<SpeakerLinker::Report::Boundary>{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(merged.report.speakerCount, 0);
}
