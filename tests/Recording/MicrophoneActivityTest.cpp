/*
 * Pins down how microphone activity is stored and detected. The first tests cover the value
 * itself: intervals are normalized on construction, queried as half-open ranges and written as
 * compact JSON that reads back to an equal value. The later tests build level series of 20 ms
 * frames and follow the detection steps: a silence floor taken from the levels, the coupling that
 * tells how strongly system audio leaks into the microphone, and detect(), whose intervals depend
 * on both. Expected frame runs are converted to seconds before they are compared.
 */
#include "Recording/MicrophoneActivity.h"
#include "Recording/RecordedTrack.h"

#include <gtest/gtest.h>

using namespace pm;
using Interval = MicrophoneActivity::Interval;

TEST(MicrophoneActivity, NormalizesDropsSortsAndMerges)
{
    // The empty {5, 5}, the reversed {7, 6} and the interval with a NaN start are dropped. {1, 2}
    // and {2, 2.5} only touch, which is enough to merge them into {1, 2.5}.
    const MicrophoneActivity activity({{3, 4}, {1, 2}, {2, 2.5}, {5, 5}, {std::nan(""), 9}, {7, 6}});
    EXPECT_EQ(activity.intervals(), (QList<Interval>{{1, 2.5}, {3, 4}}));
    // A later interval inside an earlier one must not pull its end back from 5 to 2.
    EXPECT_EQ(MicrophoneActivity({{0, 5}, {1, 2}}).intervals(), (QList<Interval>{{0, 5}}));
}

TEST(MicrophoneActivity, ContainsAndCoverage)
{
    const MicrophoneActivity activity({{1, 2}, {3, 4}});
    EXPECT_TRUE(activity.contains(1));
    // The start belongs to an interval and the end doesn't, so 1 is inside {1, 2} and 2 is
    // outside.
    EXPECT_FALSE(activity.contains(2));
    EXPECT_TRUE(activity.contains(3.5));
    EXPECT_FALSE(activity.contains(0.5));
    EXPECT_FALSE(MicrophoneActivity().contains(1));

    // An empty range gives 0 instead of dividing by its zero length.
    EXPECT_DOUBLE_EQ(activity.coverage(1.5, 1.5), 0);
    EXPECT_DOUBLE_EQ(activity.coverage(1.2, 1.8), 1);
    EXPECT_DOUBLE_EQ(activity.coverage(0, 2), 0.5);
    // Half a second of each interval falls in this two-second range: (0.5 + 0.5) / 2 = 0.5.
    EXPECT_DOUBLE_EQ(activity.coverage(1.5, 3.5), 0.5);
    EXPECT_DOUBLE_EQ(activity.coverage(5, 6), 0);
    EXPECT_DOUBLE_EQ(MicrophoneActivity().coverage(0, 1), 0);
}

TEST(MicrophoneActivity, EncodesExactlyAndDecodesBack)
{
    // Times are stored as whole hundredths of a second: 1.125 s is 112.5 hundredths and rounds up
    // to 113. The comparison is on the exact text, so key order and spacing matter too.
    EXPECT_EQ(MicrophoneActivity({{1.125, 2.5}}).encoded(), R"({"i":[[113,250]],"v":1})");
    // These times are whole hundredths, so nothing is lost in rounding and the decoded value can
    // equal the original.
    const MicrophoneActivity two({{1.02, 2.5}, {3.0, 3.2}});
    EXPECT_EQ(two.encoded(), R"({"i":[[102,250],[300,320]],"v":1})");
    EXPECT_EQ(MicrophoneActivity::fromData(two.encoded()), two);
    EXPECT_EQ(MicrophoneActivity().encoded(), R"({"i":[],"v":1})");

    // Decoding normalizes like the constructor: the pairs arrive out of order, and [100,200] and
    // [150,250] overlap.
    EXPECT_EQ(MicrophoneActivity::fromData(R"({"v":1,"i":[[300,400],[100,200],[150,250]]})"),
              MicrophoneActivity({{1, 2.5}, {3, 4}}));
    // Decoding is all or nothing: the version must be present and exactly 1, the list must be
    // present, and its entries must be pairs of whole numbers.
    const char* refused[] = {R"({"v":2,"i":[[0,100]]})", R"({"v":1,"i":[[0]]})", R"({"v":1,"i":[[0,1,2]]})",
                             R"({"i":[[0,100]]})", R"({"v":1})", R"({"v":1.5,"i":[]})", R"({"v":1,"i":[[0,1.5]]})",
                             R"({"v":1,"i":[["0",1]]})", R"([1])", "not json"};
    for (const char* data : refused)
        EXPECT_FALSE(MicrophoneActivity::fromData(data)) << data;
}

TEST(RecordedTrack, KindRawValues)
{
    EXPECT_EQ(rawValue(RecordedTrack::Kind::microphone), "microphone");
    EXPECT_EQ(rawValue(RecordedTrack::Kind::systemAudio), "systemAudio");
    EXPECT_EQ(fromRaw<RecordedTrack::Kind>("systemAudio"), RecordedTrack::Kind::systemAudio);
    EXPECT_FALSE(fromRaw<RecordedTrack::Kind>("system"));
}

namespace {

// A level series at 20 ms frames: `frames` of `base`, with [from, to) runs set to a level.
struct Run {
    qint64 from;
    qint64 to;
    float level;
};

std::vector<float> series(qint64 frames, float base, const std::vector<Run>& runs = {})
{
    // Runs are applied in order, so a later one overwrites an earlier one where they overlap. They
    // must lie within `frames`, because std::fill doesn't check the bounds.
    std::vector<float> levels(static_cast<size_t>(frames), base);
    for (const Run& run : runs)
        std::fill(levels.begin() + run.from, levels.begin() + run.to, run.level);
    return levels;
}

QList<Interval> framesToSeconds(const QList<std::pair<qint64, qint64>>& runs)
{
    QList<Interval> intervals;
    for (const auto& [from, to] : runs)
        intervals.append({double(from) * 0.02, double(to) * 0.02});
    return intervals;
}

} // namespace

TEST(MicrophoneActivity, TheSilenceFloorIsThreeTimesTheTenthPercentileWithinItsBounds)
{
    // In the first case the second smallest of ten levels, 0.02, is the tenth percentile, giving
    // 0.06. The next two would give 1.5 and 0.0003, which are held to the bounds 0.1 and 0.00316.
    const struct {
        const char* name;
        std::vector<float> levels;
        float floor;
    } cases[] = {
        {"three times the tenth percentile", {0.1f, 0.09f, 0.08f, 0.07f, 0.06f, 0.05f, 0.04f, 0.03f, 0.02f, 0.01f}, 3 * 0.02f},
        {"never above 0.1", std::vector<float>(20, 0.5f), 0.1f},
        {"never below about -50 dBFS", std::vector<float>(20, 0.0001f), 0.00316f},
        {"no levels", {}, 0.00316f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MicrophoneActivity::floor(c.levels), c.floor) << c.name;
}

TEST(MicrophoneActivity, CouplingIsTheUpperMedianRatioOverHalfASecondOfAudibleSystemAudio)
{
    // The system audio at 0.5 (above its floor of 0.1) for the first frames, silent after.
    const auto system = [](qint64 audible) { return series(100, 0, {{0, audible, 0.5f}}); };
    // The halves named in the first case are ratios, not levels: 0.1 / 0.5 = 0.2 and 0.2 / 0.5 =
    // 0.4. At 20 ms a frame, 25 audible frames make exactly 0.5 s and 24 only 0.48 s, which yields
    // 0.
    const struct {
        const char* name;
        std::vector<float> microphone;
        std::vector<float> system;
        float coupling;
    } cases[] = {
        {"26 frames, half at 0.2 and half at 0.4: the upper of the two middle ones",
         series(100, 0, {{0, 13, 0.1f}, {13, 26, 0.2f}}), system(26), 0.4f},
        {"exactly half a second counts", series(100, 0.15f), system(25), 0.3f},
        {"less than half a second doesn't", series(100, 0.15f), system(24), 0},
        {"no system audio", series(100, 0.15f), {}, 0},
        {"a microphone shorter than the system audio", series(30, 0.15f), system(100), 0.3f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MicrophoneActivity::coupling(c.microphone, c.system, 0.02), c.coupling) << c.name;
}

TEST(MicrophoneActivity, DetectsTheUsersSpeechJoinedAcrossPausesWithoutClicksNoiseOrLeaks)
{
    using Frames = QList<std::pair<qint64, qint64>>;
    // Well above the floor in these cases: steady noise at 0.01 raises the floor only to 0.03.
    const float word = 0.1f;
    const float leak = 0.06f;   // the system audio at 0.2, heard at 0.3 of its level
    const std::vector<float> otherSideTalks = series(300, 0, {{0, 100, 0.2f}, {150, 250, 0.2f}});
    // Gaps and lengths are counted in frames: 65 to 79 is 14 frames or 280 ms and is bridged,
    // while 15 frames or 300 ms is not. With headphones the microphone is silent in most audible
    // system frames, so the median ratio is 0 and no leak is assumed.
    const struct {
        const char* name;
        std::vector<float> microphone;
        std::optional<std::vector<float>> system;
        Frames expected;
    } cases[] = {
        {"words 280 ms apart make one interval", series(200, 0, {{50, 65, word}, {79, 94, word}}), std::nullopt, {{50, 94}}},
        {"words 300 ms apart make two", series(200, 0, {{50, 65, word}, {80, 95, word}}), std::nullopt, {{50, 65}, {80, 95}}},
        {"a 250 ms word stays", series(200, 0, {{50, 62, word}, {62, 63, word / 2}}), std::nullopt, {{50, 63}}},
        {"a 180 ms click goes", series(200, 0, {{50, 59, word}}), std::nullopt, {}},
        {"exactly 200 ms stays", series(200, 0, {{50, 60, word}}), std::nullopt, {{50, 60}}},
        {"a level at 0.00316 is silence", series(200, 0, {{50, 100, 0.00316f}}), std::nullopt, {}},
        {"a level just above it is not", series(200, 0, {{50, 100, 0.0032f}}), std::nullopt, {{50, 100}}},
        {"a steady room noise alone is nothing", series(200, 0.01f), std::nullopt, {}},
        {"speech over the room noise", series(200, 0.01f, {{50, 100, word}}), std::nullopt, {{50, 100}}},
        {"loudspeakers: the leak alone is nothing",
         series(300, 0, {{0, 100, leak}, {150, 250, leak}}), otherSideTalks, {}},
        {"loudspeakers: the user over the leak at three times its level",
         series(300, 0, {{0, 100, leak}, {150, 250, leak}, {20, 40, leak + 3 * leak}, {260, 280, word}}), otherSideTalks,
         {{20, 40}, {260, 280}}},
        {"headphones: whatever the system audio does, the microphone decides",
         series(300, 0, {{120, 140, word}, {160, 180, word}}), otherSideTalks, {{120, 140}, {160, 180}}},
        {"past the end of the system series the system audio is silent",
         series(300, 0, {{0, 100, leak}, {200, 220, leak}}), series(150, 0, {{0, 100, 0.2f}}), {{200, 220}}},
        {"an empty system series counts as none", series(200, 0, {{50, 100, word}}), std::vector<float>{}, {{50, 100}}},
        {"nothing recorded", {}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a view of the levels held in `cases`, which outlive the call.
        std::optional<std::span<const float>> system;
        if (c.system)
            system = *c.system;
        EXPECT_EQ(MicrophoneActivity::detect(c.microphone, system, 0.02).intervals(), framesToSeconds(c.expected));
    }
    // A frame duration of zero yields no intervals, even for levels that would otherwise count as
    // speech.
    EXPECT_TRUE(MicrophoneActivity::detect(series(200, 0, {{50, 100, word}}), std::nullopt, 0).intervals().isEmpty());
}
