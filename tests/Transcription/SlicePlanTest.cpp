/*
 * Checks how a recording is divided into slices and how a plan tracks them while they are sent,
 * answered, refused or sent again. Pieces go from waiting to sent through next() and to done
 * through finish(). cutShorter() replaces a refused piece with shorter ones, and dropOverlap()
 * makes pieces go out again without their lead-in. The tests compare the plan's whole list of rows
 * after such steps, so ids, order, times and states are checked together.
 */
#include "Transcription/SlicePlan.h"

#include "Transcription/AudioSlicer.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

using Kind = SlicePlan::State::Kind;

// A piece as the checks write it: id, start, end, audio start and state.
struct Row {
    int id;
    double start;
    double end;
    double audioStart;
    Kind kind;

    // Compares the doubles exactly, so the tests use durations that divide without rounding, such
    // as 600 / 3.
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print readable rows.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << "{" << row.id << ", " << row.start << "–" << row.end << " from " << row.audioStart << ", "
               << int(row.kind) << "}";
}

std::vector<Row> rows(const SlicePlan& plan)
{
    std::vector<Row> result;
    for (const SlicePlan::Piece& piece : plan.pieces())
        result.push_back({piece.id, piece.slice.start, piece.slice.end, piece.slice.audioStart, piece.state.kind});
    return result;
}

SliceTranscription answer(const QString& text)
{
    return {text, {}, {}, std::nullopt, false};
}

} // namespace

// The count is the duration over the longest slice, rounded up: 601 / 300 gives three slices of
// about 200.33 s rather than two full ones and a rest. A recording of length 0 still gives one
// slice. From the second slice on, the audio begins earlier by the overlap.
TEST(AudioSlicerPlan, EqualSlicesCoverTheRecordingWithTheirLeadIns)
{
    const struct {
        double duration;
        double maxDuration;
        double overlap;
        std::vector<AudioSlice> slices;
    } cases[] = {
        {0, 300, 20, {{0, 0, 0}}},
        {300, 300, 20, {{0, 300, 0}}},
        {601, 300, 20, {{0, 601.0 / 3, 0}, {601.0 / 3, 1202.0 / 3, 601.0 / 3 - 20}, {1202.0 / 3, 601, 1202.0 / 3 - 20}}},
        {150, 50, 20, {{0, 50, 0}, {50, 100, 30}, {100, 150, 80}}},
        // A lead-in longer than the second slice's start stops at the recording's start.
        {40, 20, 30, {{0, 20, 0}, {20, 40, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        const QList<AudioSlice> slices = AudioSlicer::plan(c.duration, c.maxDuration, c.overlap);
        ASSERT_EQ(size_t(slices.size()), c.slices.size());
        for (size_t i = 0; i < c.slices.size(); ++i) {
            EXPECT_NEAR(slices[qsizetype(i)].start, c.slices[i].start, 1e-9);
            EXPECT_NEAR(slices[qsizetype(i)].end, c.slices[i].end, 1e-9);
            EXPECT_NEAR(slices[qsizetype(i)].audioStart, c.slices[i].audioStart, 1e-9);
        }
        // Exactly, so that rounding never leaves a gap at the end.
        EXPECT_EQ(slices.last().end, c.duration);
    }
}

// 600 / 240 = 2.5 is rounded up to three pieces of 200 s, while 480 divides evenly into two. Ids
// count from 1, and the first piece has no lead-in because nothing comes before it.
TEST(SlicePlan, PlansEqualWaitingPiecesWithTheirLeadIns)
{
    const struct {
        double duration;
        double longestSpan;
        double overlap;
        std::vector<Row> pieces;
    } cases[] = {
        {600, 240, 0, {{1, 0, 200, 0, Kind::waiting}, {2, 200, 400, 200, Kind::waiting}, {3, 400, 600, 400, Kind::waiting}}},
        {600, 240, 10, {{1, 0, 200, 0, Kind::waiting}, {2, 200, 400, 190, Kind::waiting}, {3, 400, 600, 390, Kind::waiting}}},
        {100, 240, 10, {{1, 0, 100, 0, Kind::waiting}}},
        {480, 240, 0, {{1, 0, 240, 0, Kind::waiting}, {2, 240, 480, 240, Kind::waiting}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        const SlicePlan plan(c.duration, c.longestSpan, c.overlap);
        EXPECT_EQ(rows(plan), c.pieces);
        EXPECT_EQ(plan.nextID(), int(c.pieces.size()) + 1);
    }
}

TEST(SlicePlan, NextSendsTheWaitingPiecesInOrder)
{
    SlicePlan plan(600, 240, 0);
    EXPECT_EQ(plan.next()->id, 1);
    // The returned piece already carries the sent state, as the plan's own row does.
    const std::optional<SlicePlan::Piece> second = plan.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, 2);
    EXPECT_EQ(second->state.kind, Kind::sent);
    EXPECT_TRUE(plan.finish(1, answer("one")));
    EXPECT_EQ(plan.next()->id, 3);
    // An empty result means that nothing is waiting, not that the work is finished: two pieces are
    // still out.
    EXPECT_FALSE(plan.next());
    EXPECT_EQ(rows(plan), (std::vector<Row>{{1, 0, 200, 0, Kind::done}, {2, 200, 400, 200, Kind::sent}, {3, 400, 600, 400, Kind::sent}}));
}

// The new span is half of the refused piece's 200 s, not half of the planned limit of 240. The
// waiting rest, 200 to 600 s, is divided by the same span so that it won't be refused for the same
// length. New pieces get fresh ids, and 1 to 3 are not used again.
TEST(SlicePlan, CuttingShorterReplansTheRefusedPieceAndTheWaitingTail)
{
    SlicePlan plan(600, 240, 0);
    plan.next();
    EXPECT_TRUE(plan.cutShorter(1));
    EXPECT_EQ(plan.longestSpan(), 100);
    EXPECT_EQ(rows(plan), (std::vector<Row>{{4, 0, 100, 0, Kind::waiting},
                                            {5, 100, 200, 100, Kind::waiting},
                                            {6, 200, 300, 200, Kind::waiting},
                                            {7, 300, 400, 300, Kind::waiting},
                                            {8, 400, 500, 400, Kind::waiting},
                                            {9, 500, 600, 500, Kind::waiting}}));
    EXPECT_EQ(plan.nextID(), 10);
}

// Piece 3 is already out, so it keeps its id and length. The halves of piece 2 take its place in
// the list, which is ordered by time and not by id. The first half keeps the audio start of 30 s
// and the second gets a lead-in of its own, 75 − 20 = 55 s.
TEST(SlicePlan, CuttingShorterKeepsSentPiecesAndTheRefusedPiecesLeadIn)
{
    SlicePlan plan(150, 50, 20);
    plan.next();
    plan.next();
    plan.next();
    EXPECT_TRUE(plan.cutShorter(2));
    EXPECT_EQ(rows(plan), (std::vector<Row>{{1, 0, 50, 0, Kind::sent},
                                            {4, 50, 75, 30, Kind::waiting},
                                            {5, 75, 100, 55, Kind::waiting},
                                            {3, 100, 150, 80, Kind::sent}}));
}

// Piece 2 was sent with 200 s before the first cut set the span to 100. Its refusal says nothing
// about pieces of 100 s, so the span stays and the piece is merely divided by it.
TEST(SlicePlan, APiecePlannedBeforeACutIsBroughtToTheShorterSpanNotHalvedAgain)
{
    SlicePlan plan(600, 240, 0);
    plan.next();
    plan.next();
    ASSERT_TRUE(plan.cutShorter(1));
    ASSERT_TRUE(plan.cutShorter(2));
    EXPECT_EQ(plan.longestSpan(), 100);
    // Ids 6 and 7 went to the tail at the first cut and are replaced by 10 and 11 at the second.
    // The pieces before the refused one, 4 and 5, stay as they are.
    EXPECT_EQ(rows(plan), (std::vector<Row>{{4, 0, 100, 0, Kind::waiting},
                                            {5, 100, 200, 100, Kind::waiting},
                                            {8, 200, 300, 200, Kind::waiting},
                                            {9, 300, 400, 300, Kind::waiting},
                                            {10, 400, 500, 400, Kind::waiting},
                                            {11, 500, 600, 500, Kind::waiting}}));
}

// Half of 25 s would be 12.5 s, so the cut is refused and both the plan and its span stay
// unchanged. Half of 30 s is exactly 15 s, which is still allowed.
TEST(SlicePlan, NoCutGoesUnderFifteenSeconds)
{
    const struct {
        double duration;
        bool cut;
        double longestSpan;
    } cases[] = {{25, false, 240}, {30, true, 15}, {31, true, 15.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        SlicePlan plan(c.duration, 240, 0);
        plan.next();
        const std::vector<Row> before = rows(plan);
        EXPECT_EQ(plan.cutShorter(1), c.cut);
        EXPECT_EQ(plan.longestSpan(), c.longestSpan);
        if (!c.cut)
            EXPECT_EQ(rows(plan), before);
        else
            EXPECT_EQ(rows(plan).size(), 2u);
    }
    SlicePlan plan(600, 240, 0);
    const std::vector<Row> before = rows(plan);
    // An id that isn't in the plan changes nothing.
    EXPECT_FALSE(plan.cutShorter(42));
    EXPECT_EQ(rows(plan), before);
}

// An answer made from audio with a lead-in can't be used once the overlap is dropped, so its piece
// has to be sent again from its own start. Piece 1 has no lead-in and its answer stays valid.
TEST(SlicePlan, DroppingTheOverlapSendsLeadInPiecesAgainFromTheirOwnStart)
{
    SlicePlan plan(600, 240, 10);
    plan.next();
    plan.next();
    plan.next();
    ASSERT_TRUE(plan.finish(2, answer("two")));
    plan.dropOverlap();
    EXPECT_EQ(plan.overlap(), 0);
    // The done piece with a lead-in waits again; the sent ones keep theirs until they come back.
    EXPECT_EQ(rows(plan), (std::vector<Row>{{1, 0, 200, 0, Kind::sent},
                                            {2, 200, 400, 200, Kind::waiting},
                                            {3, 400, 600, 390, Kind::sent}}));
    // The late answer is turned down, but the call still changes the plan: piece 3 goes back to
    // waiting and now starts at 400 s instead of 390 s.
    EXPECT_FALSE(plan.finish(3, answer("three, overlapped")));
    EXPECT_TRUE(plan.finish(1, answer("one")));
    EXPECT_FALSE(plan.finish(42, answer("none")));
    EXPECT_EQ(rows(plan), (std::vector<Row>{{1, 0, 200, 0, Kind::done},
                                            {2, 200, 400, 200, Kind::waiting},
                                            {3, 400, 600, 400, Kind::waiting}}));
    // Dropping the overlap again is harmless to a done piece whose audio starts where the piece
    // does.
    plan.dropOverlap();
    EXPECT_EQ(rows(plan)[0].kind, Kind::done);
}

TEST(SlicePlan, PartsAreTheDonePiecesInOrder)
{
    SlicePlan plan(600, 240, 10);
    plan.next();
    plan.next();
    plan.next();
    // The answers arrive out of order, yet the parts come back in the recording's order. Piece 2
    // is still out and is left out without a placeholder.
    plan.finish(3, answer("three"));
    plan.finish(1, answer("one"));
    EXPECT_EQ(plan.doneCount(), 2);
    const QList<TranscriptAssembler::Part> parts = plan.parts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].slice, (AudioSlice{0, 200, 0}));
    EXPECT_EQ(parts[0].transcription.text, "one");
    // The slice keeps its lead-in of 10 s, so the audio the answer came from stays known.
    EXPECT_EQ(parts[1].slice, (AudioSlice{400, 600, 390}));
    EXPECT_EQ(parts[1].transcription.text, "three");
}
