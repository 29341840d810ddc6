/*
 * The mix-down weights that AudioReshaper::matrix gives for several source layouts are checked for
 * side and total. Each case lists, in the layout's channel order, the side on which a channel must
 * be heard; layoutOf turns its text into the FFmpeg layout that matrix takes.
 */
#include "Platform/AudioFile/AudioReshaper.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <QString>
#include <gtest/gtest.h>
#include <numeric>

using namespace pm;

namespace {

// For each source channel: heard on the left only, the right only, or both alike.
enum class Side { left, right, both };

// The caller owns the layout and has to release it with av_channel_layout_uninit. The channel
// count decides the layout only when the description is empty; otherwise it just has to agree with
// it.
AVChannelLayout layoutOf(const char* description, int channels)
{
    AVChannelLayout layout{};
    if (description[0] == '\0')
        av_channel_layout_default(&layout, channels);
    else
        EXPECT_EQ(av_channel_layout_from_string(&layout, description), 0) << description;
    EXPECT_EQ(layout.nb_channels, channels);
    return layout;
}

TEST(AudioReshaper, StereoMixDownSendsEachChannelToItsSideWithoutClipping)
{
    using S = Side;
    const struct {
        const char* layout;   // empty: channels of no named position
        std::vector<Side> sides;
    } cases[] = {
        {"mono", {S::both}},
        {"5.1", {S::left, S::right, S::both, S::both, S::left, S::right}},
        {"", std::vector<Side>(10, S::both)},
        {"FL+FR+FC+LFE+BL+BR+FLC+FRC+BC+SL", {S::left, S::right, S::both, S::both, S::left, S::right, S::left, S::right, S::both, S::left}},
        {"FL+FR+FC+LFE+BL+BR+SL+SR+TFL+TFR+TBL+TBR",
         {S::left, S::right, S::both, S::both, S::left, S::right, S::left, S::right, S::left, S::right, S::left, S::right}},
    };
    for (const auto& c : cases) {
        const int inputs = int(c.sides.size());
        SCOPED_TRACE(QStringLiteral("%1 (%2 channels)").arg(QLatin1String(c.layout)).arg(inputs).toStdString());
        AVChannelLayout layout = layoutOf(c.layout, inputs);
        const std::vector<double> weights = AudioReshaper::matrix(layout, 2);
        // The weights are a vector of their own, so the layout can go now, before an assertion
        // that may leave the test early.
        av_channel_layout_uninit(&layout);
        ASSERT_EQ(weights.size(), size_t(2 * inputs));

        for (int input = 0; input < inputs; ++input) {
            const double left = weights[size_t(input)];
            // One row of weights per output: in 5.1, the centre channel, number 2, has its left
            // weight at 2 and its right at 6 + 2 = 8.
            const double right = weights[size_t(inputs + input)];
            switch (c.sides[size_t(input)]) {
            case Side::left: EXPECT_TRUE(left > 0 && right == 0) << "channel " << input; break;
            case Side::right: EXPECT_TRUE(left == 0 && right > 0) << "channel " << input; break;
            case Side::both: EXPECT_TRUE(left > 0 && left == right) << "channel " << input; break;
            }
        }
        // No output can sum past full scale.
        for (int output = 0; output < 2; ++output) {
            const auto row = weights.begin() + output * inputs;
            EXPECT_LE(std::accumulate(row, row + inputs, 0.0), 1.0 + 1e-9);
        }
    }
}

} // namespace
