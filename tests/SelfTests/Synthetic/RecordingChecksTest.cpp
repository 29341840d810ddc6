// The texts that failure lines give activities, and the level series the detection cases and
// the switch check are built from.

#include "SelfTests/Synthetic/RecordingChecks.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using Intervals = QList<MicrophoneActivity::Interval>;

// Checks how microphone activities are written as text, how they are compared with expected
// intervals, and how level series are built and read. The activity helper wraps plain intervals so
// that the tables can list them as numbers. Each test walks its own table, and the tests share no
// state.
MicrophoneActivity activity(const Intervals& intervals)
{
    return MicrophoneActivity(intervals);
}

TEST(RecordingChecks, DescribesAnActivityToTheMillisecond)
{
    // Times are rounded to three decimals and keep at least one: 1.0249999 becomes 1.025, 0.0004
    // becomes 0.0 and 0.0006 becomes 0.001. An absent activity and one without intervals read
    // differently.
    const struct {
        std::optional<MicrophoneActivity> activity;
        const char* text;
    } cases[] = {
        {std::nullopt, "nil"},
        {MicrophoneActivity(), "nothing"},
        {activity({{1.0249999, 2}}), "[1.025, 2.0]"},
        {activity({{1.0, 2.0}, {3.0, 3.2}}), "[1.0, 2.0] [3.0, 3.2]"},
        {activity({{0.0004, 0.0006}}), "[0.0, 0.001]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingChecks::describe(c.activity), QLatin1String(c.text)) << c.text;
}

TEST(RecordingChecks, AMismatchAllowsSixtyMillisecondsAndNoExtraInterval)
{
    // An edge 0.05 s off still matches, while 1.07 against 1.0 and 3.27 against 3.2 don't.
    const RecordingChecks::Pairs expected{{1.0, 2.0}, {3.0, 3.2}};
    const struct {
        Intervals intervals;
        const char* mismatch;  // null: a match
    } cases[] = {
        {{{1.0, 2.0}, {3.0, 3.2}}, nullptr},
        {{{1.05, 1.95}, {2.95, 3.25}}, nullptr},
        {{{1.07, 2.0}, {3.0, 3.2}}, "expected [1.0, 2.0] [3.0, 3.2], got [1.07, 2.0] [3.0, 3.2]"},
        {{{1.0, 2.0}, {3.0, 3.27}}, "expected [1.0, 2.0] [3.0, 3.2], got [1.0, 2.0] [3.0, 3.27]"},
        {{{1.0, 2.0}, {2.5, 2.7}, {3.0, 3.2}},
         "expected [1.0, 2.0] [3.0, 3.2], got [1.0, 2.0] [2.5, 2.7] [3.0, 3.2]"},
        {{{1.0, 2.0}}, "expected [1.0, 2.0] [3.0, 3.2], got [1.0, 2.0]"},
        {{}, "expected [1.0, 2.0] [3.0, 3.2], got nothing"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> text = RecordingChecks::mismatch(activity(c.intervals), expected);
        if (c.mismatch)
            EXPECT_EQ(text, QString::fromUtf8(c.mismatch));
        else
            EXPECT_EQ(text, std::nullopt) << text->toStdString();
    }
    EXPECT_EQ(RecordingChecks::mismatch(MicrophoneActivity(), {}), std::nullopt);
}

TEST(RecordingChecks, LevelSeriesSetTheirSpansAndStopAtTheirEnd)
{
    // One level covers 0.02 s, so 0.1 s gives five. The first span fills indices 1 and 2, its end
    // excluded; the second starts at index 4 and is cut there.
    const std::vector<float> series = RecordingChecks::levels(0.1, 0.01f, {{0.02, 0.06, 0.5f}, {0.08, 1.0, 0.2f}});
    EXPECT_EQ(series, (std::vector<float>{0.01f, 0.5f, 0.5f, 0.01f, 0.2f}));
    EXPECT_TRUE(RecordingChecks::levels(0, 0, {{0, 1, 1}}).empty());

    TrackSummary summary;
    summary.levels = {0.1f, 0.2f, 0.3f};
    // 0.039 s falls in index 1, and 0.06 s is past the third level, which gives -1.
    const struct {
        double seconds;
        float level;
    } cases[] = {{0, 0.1f}, {0.039, 0.2f}, {0.05, 0.3f}, {0.06, -1}, {-0.02, -1}, {-0.03, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(RecordingChecks::level(summary, c.seconds), c.level) << c.seconds;
}

} // namespace
} // namespace pm
