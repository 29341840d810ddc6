/*
 * Feeds LevelSeries scripted runs of sound and silence and compares the levels it gives. Each case
 * lists steps, the levels expected after the last of them, and the frames left in the unfinished
 * level. Steps run in order on one series, so later ones start from the state earlier ones left.
 */
#include "Recording/LevelSeries.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace pm;

namespace {

struct Step {
    enum Kind { sound, silence, finish } kind;
    qint64 frames = 0;
    std::vector<float> frame = {};   // sound: each frame's samples, one per channel
};

TEST(LevelSeries, OneRMSPerLevelFrameWithSilenceCountedAsZeros)
{
    // A partial level is divided by the full 960 frames: 40 × 0.0625 / 960 has a root of about
    // 0.051. The 100 frames at 0.5 give about 0.161.
    const float quarterOfLast = float(std::sqrt(40 * 0.0625 / 960));
    const float openHundred = float(std::sqrt(100 * 0.25 / 960));
    const struct {
        const char* name;
        qint64 framesPerLevel;
        int channels;
        std::vector<Step> steps;
        std::vector<float> levels;
        // Frames waiting in the unfinished level. After 100 frames of sound, 2,000 of silence
        // spend 860 on completing that level and 960 on the next, and 180 stay open.
        qint64 open;
    } cases[] = {
        {"a full frame and 40 frames closed as if over the full frame", 960, 1,
         {{Step::sound, 960, {0.5f}}, {Step::sound, 40, {0.25f}}, {Step::finish}}, {0.5f, quarterOfLast}, 0},
        {"channels summed and divided together", 960, 2, {{Step::sound, 960, {0.5f, 0.25f}}},
         {float(std::sqrt((0.25 + 0.0625) / 2))}, 0},
        {"frames split across pieces", 960, 1,
         {{Step::sound, 500, {0.5f}}, {Step::sound, 460, {0.5f}}, {Step::sound, 960, {0.25f}}}, {0.5f, 0.25f}, 0},
        {"2,000 silent frames with no open frame", 960, 1, {{Step::silence, 2000}}, {0, 0}, 80},
        {"then finished", 960, 1, {{Step::silence, 2000}, {Step::finish}}, {0, 0, 0}, 0},
        {"silence closes an open frame first", 960, 1, {{Step::sound, 100, {0.5f}}, {Step::silence, 2000}},
         {openHundred, 0}, 180},
        {"less silence than a frame stays open", 960, 1, {{Step::silence, 959}}, {}, 959},
        {"a partial frame finished", 960, 1, {{Step::sound, 100, {0.5f}}, {Step::finish}}, {openHundred}, 0},
        {"nothing", 960, 1, {{Step::finish}}, {}, 0},
        {"at least one frame per level", 0, 1, {{Step::sound, 3, {0.5f}}}, {0.5f, 0.5f, 0.5f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSeries series(c.framesPerLevel, c.channels);
        for (const Step& step : c.steps) {
            std::vector<float> samples;
            for (qint64 i = 0; i < step.frames && step.kind == Step::sound; ++i)
                samples.insert(samples.end(), step.frame.begin(), step.frame.end());
            switch (step.kind) {
            case Step::sound: series.add(samples.data(), step.frames); break;
            case Step::silence: series.addSilence(step.frames); break;
            case Step::finish: series.finish(); break;
            }
        }
        // Fatal, because the loop below indexes both lists by the expected length.
        ASSERT_EQ(series.levels().size(), c.levels.size());
        for (size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_FLOAT_EQ(series.levels()[i], c.levels[i]) << "level " << i;
        EXPECT_EQ(series.openFrames(), c.open);
    }
}

} // namespace
