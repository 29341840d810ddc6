/*
 * Checks the value type that holds a slice's answer: moving its times, telling whether its words
 * are timed, and comparing two answers.
 */
#include "Transcription/SliceTranscription.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(SliceTranscription, ShiftedMovesOnlyPresentTimes)
{
    SliceTranscription answer;
    answer.text = u"Hi there"_qs;
    answer.words = {TranscribedWord{u"Hi"_qs, u"spk_0"_qs, 1.5, 2.0}, TranscribedWord{u"there"_qs, {}, {}, {}},
                    TranscribedWord{u"x"_qs, {}, 3.0, {}}};
    answer.segments = {TranscribedSegment{u"Hi there"_qs, u"spk_0"_qs, 0.5, 4.0}, TranscribedSegment{u"later"_qs, {}, {}, 9.0}};
    answer.cost = 0.25;
    answer.lacksWordTimes = true;

    // Moving by 120 s turns 1.5 into 121.5. Start and end are treated separately, so a word with
    // just a start or a passage with just an end keeps the other one empty instead of getting 120.
    // The text, the cost and the flag are carried over.
    const SliceTranscription shifted = answer.shifted(120);
    EXPECT_EQ(shifted.words[0], (TranscribedWord{u"Hi"_qs, u"spk_0"_qs, 121.5, 122.0}));
    EXPECT_EQ(shifted.words[1], answer.words[1]);
    EXPECT_EQ(shifted.words[2], (TranscribedWord{u"x"_qs, {}, 123.0, {}}));
    EXPECT_EQ(shifted.segments[0], (TranscribedSegment{u"Hi there"_qs, u"spk_0"_qs, 120.5, 124.0}));
    EXPECT_EQ(shifted.segments[1], (TranscribedSegment{u"later"_qs, {}, {}, 129.0}));
    EXPECT_EQ(shifted.text, answer.text);
    EXPECT_EQ(shifted.cost, answer.cost);
    EXPECT_TRUE(shifted.lacksWordTimes);
    EXPECT_EQ(answer.shifted(0), answer);
}

// One word with a start is enough, even if it is the last. An end alone doesn't count. An answer
// with blank text and no words or passages is true because there is nothing that could lack a
// time.
TEST(SliceTranscription, HasTimedWords)
{
    struct Case {
        const char* name;
        SliceTranscription answer;
        bool timed;
    };
    const Case cases[] = {
        {"empty answer", SliceTranscription{u" \n "_qs, {}, {}, {}, false}, true},
        {"passages only", SliceTranscription{QString(), {}, {TranscribedSegment{u"a"_qs, {}, 0, 1}}, {}, false}, false},
        {"text only", SliceTranscription{u"words"_qs, {}, {}, {}, false}, false},
        {"last word timed", SliceTranscription{QString(), {{u"a"_qs, {}, {}, {}}, {u"b"_qs, {}, {}, {}}, {u"c"_qs, {}, 2, {}}}, {}, {}, false}, true},
        {"no word timed", SliceTranscription{QString(), {{u"a"_qs, {}, {}, 1}, {u"b"_qs, {}, {}, {}}}, {}, {}, false}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer.hasTimedWords(), c.timed) << c.name;
}

TEST(SliceTranscription, EqualityComparesEveryField)
{
    SliceTranscription a{u"t"_qs, {}, {}, std::nullopt, false};
    SliceTranscription b = a;
    EXPECT_EQ(a, b);
    b.lacksWordTimes = true;
    EXPECT_NE(a, b);
    // Starting again from an equal copy leaves the cost as the one difference. A cost of zero is
    // not the same as no cost.
    b = a;
    b.cost = 0.0;
    EXPECT_NE(a, b);
}
