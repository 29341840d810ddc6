#include "Recording/MicrophoneActivity.h"
#include "Recording/RecordedTrack.h"

#include <gtest/gtest.h>

using namespace pm;
using Interval = MicrophoneActivity::Interval;

TEST(MicrophoneActivity, NormalizesDropsSortsAndMerges)
{
    const MicrophoneActivity activity({{3, 4}, {1, 2}, {2, 2.5}, {5, 5}, {std::nan(""), 9}, {7, 6}});
    EXPECT_EQ(activity.intervals(), (QList<Interval>{{1, 2.5}, {3, 4}}));
    EXPECT_EQ(MicrophoneActivity({{0, 5}, {1, 2}}).intervals(), (QList<Interval>{{0, 5}}));
}

TEST(MicrophoneActivity, ContainsAndCoverage)
{
    const MicrophoneActivity activity({{1, 2}, {3, 4}});
    EXPECT_TRUE(activity.contains(1));
    EXPECT_FALSE(activity.contains(2));
    EXPECT_TRUE(activity.contains(3.5));
    EXPECT_FALSE(activity.contains(0.5));
    EXPECT_FALSE(MicrophoneActivity().contains(1));

    EXPECT_DOUBLE_EQ(activity.coverage(1.5, 1.5), 0);
    EXPECT_DOUBLE_EQ(activity.coverage(1.2, 1.8), 1);
    EXPECT_DOUBLE_EQ(activity.coverage(0, 2), 0.5);
    EXPECT_DOUBLE_EQ(activity.coverage(1.5, 3.5), 0.5);
    EXPECT_DOUBLE_EQ(activity.coverage(5, 6), 0);
    EXPECT_DOUBLE_EQ(MicrophoneActivity().coverage(0, 1), 0);
}

TEST(MicrophoneActivity, EncodesExactlyAndDecodesBack)
{
    EXPECT_EQ(MicrophoneActivity({{1.125, 2.5}}).encoded(), R"({"i":[[113,250]],"v":1})");
    const MicrophoneActivity two({{1.02, 2.5}, {3.0, 3.2}});
    EXPECT_EQ(two.encoded(), R"({"i":[[102,250],[300,320]],"v":1})");
    EXPECT_EQ(MicrophoneActivity::fromData(two.encoded()), two);
    EXPECT_EQ(MicrophoneActivity().encoded(), R"({"i":[],"v":1})");

    EXPECT_EQ(MicrophoneActivity::fromData(R"({"v":1,"i":[[300,400],[100,200],[150,250]]})"),
              MicrophoneActivity({{1, 2.5}, {3, 4}}));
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
