/*
 * Known signals are pushed through AudioMixGraph in pieces, and the mix that comes out through a
 * callback is checked for length, level and timing. The callback may be called during append, end
 * or finish, so the tests gather its samples in one vector and judge the whole only after finish.
 * Constant inputs allow exact comparison where no rate changes; sines are measured by level or
 * peak where resampling or limiting alters the samples.
 */
#include "Platform/AudioFile/AudioMixGraph.h"

#include "Recording/AudioFixtures.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace pm;
using Shape = AudioMixGraph::Shape;

namespace {

// One append: `frames` frames to input number `input`, which is also the index into kValues. The
// order of pieces in a case is the order in which the mixer gets them.
struct Piece {
    int input;
    qint64 frames;
};

// Each input holds one value, left, and minus half of it, right: powers of two, so every sum
// is exact and tells which inputs are in it.
constexpr float kValues[] = {0.5f, 0.25f, 0.125f};

// Take the second input longer: frames 0 to 999 hold 0.5 + 0.25 = 0.75 on the left and -0.375 on
// the right, frames 1,000 to 1,499 hold 0.25 and -0.125. A mixer that divided by the number of
// inputs, or changed the level when one ends, would fail.
TEST(AudioMixGraph, SumsEveryInputAtItsOwnLevelForAsLongAsTheLongest)
{
    const struct {
        const char* name;
        std::vector<Piece> pieces;
    } cases[] = {
        {"one input passes through", {{0, 700}, {0, 1300}}},
        {"the first input longer and given whole before the second", {{0, 3000}, {1, 1000}}},
        {"the second input longer", {{0, 1000}, {1, 1500}}},
        {"three inputs in uneven turns", {{2, 100}, {0, 2048}, {1, 333}, {2, 5000}, {1, 4000}, {0, 10}}},
    };
    const int channels = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int inputs = 0;
        // Sized for all of kValues, not just for the inputs in use. An input without pieces keeps
        // length 0 and so adds nothing to the expected sum.
        std::vector<qint64> lengths(std::size(kValues), 0);
        for (const Piece& piece : c.pieces) {
            inputs = std::max(inputs, piece.input + 1);
            lengths[size_t(piece.input)] += piece.frames;
        }
        const Shape shape{48000, channels};
        // Inputs and mix have the same shape, so nothing is resampled and the comparison below can
        // be exact.
        AudioMixGraph mixer(std::vector<Shape>(size_t(inputs), shape), shape);
        std::vector<float> mixed;
        const auto receive = [&](const float* samples, qint64 frames) { mixed.insert(mixed.end(), samples, samples + frames * channels); };
        for (const Piece& piece : c.pieces) {
            std::vector<float> samples;
            for (qint64 frame = 0; frame < piece.frames; ++frame)
                samples.insert(samples.end(), {kValues[piece.input], -kValues[piece.input] / 2});
            mixer.append(piece.input, samples.data(), piece.frames, receive);
        }
        // Inputs can be uneven up to here, so only after finish can the mix be expected to reach
        // the longest one.
        mixer.finish(receive);

        const qint64 longest = *std::max_element(lengths.begin(), lengths.end());
        ASSERT_EQ(qint64(mixed.size()), longest * channels);
        qint64 wrong = 0;
        QString first;
        for (qint64 frame = 0; frame < longest; ++frame) {
            float expected = 0;
            for (size_t input = 0; input < lengths.size(); ++input)
                expected += frame < lengths[input] ? kValues[input] : 0;
            const float left = mixed[size_t(frame * channels)];
            const float right = mixed[size_t(frame * channels + 1)];
            if (left != expected || right != -expected / 2) {
                // Wrong frames are counted and only the first is described; a check on each frame
                // could print thousands of failures.
                if (wrong++ == 0)
                    first = QStringLiteral("frame %1: %2 %3 instead of %4").arg(frame).arg(left).arg(right).arg(expected);
            }
        }
        EXPECT_EQ(wrong, 0) << first.toStdString();
    }
}

// The same tone on every channel, interleaved. The phase is worked out anew from the frame number,
// so no rounding error builds up over the length.
std::vector<float> sine(double frequency, float amplitude, Shape shape, double seconds)
{
    const qint64 frames = std::llround(seconds * shape.sampleRate);
    std::vector<float> samples(size_t(frames * shape.channels));
    for (qint64 frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < shape.channels; ++channel)
            samples[size_t(frame * shape.channels + channel)] = amplitude * float(std::sin(2 * M_PI * frequency * double(frame) / shape.sampleRate));
    return samples;
}

// `inputs` and `shapes` go together by index, and each input has to hold whole frames. All the
// inputs are ended together by finish, however long each is.
std::vector<float> mix(const std::vector<std::vector<float>>& inputs, const std::vector<Shape>& shapes, Shape shape,
                       bool limited = false)
{
    AudioMixGraph mixer(shapes, shape, limited);
    std::vector<float> mixed;
    const auto receive = [&](const float* samples, qint64 frames) { mixed.insert(mixed.end(), samples, samples + frames * shape.channels); };
    // Pieces of 10 ms in turns, as a player would give them.
    std::vector<size_t> done(inputs.size(), 0);
    for (bool more = true; more;) {
        more = false;
        for (size_t input = 0; input < inputs.size(); ++input) {
            // Dividing before multiplying keeps a piece to whole frames: 441 samples for mono at
            // 44,100 Hz, 320 for stereo at 16,000 Hz. The counts here are in samples, while append
            // takes frames, hence the division below.
            const size_t piece = size_t(shapes[input].sampleRate / 100 * shapes[input].channels);
            const size_t count = std::min(piece, inputs[input].size() - done[input]);
            if (count == 0)
                continue;
            mixer.append(int(input), inputs[input].data() + done[input], qint64(count) / shapes[input].channels, receive);
            done[input] += count;
            more = true;
        }
    }
    mixer.finish(receive);
    return mixed;
}

// A mono input has to reach both sides at 0.4. Spread at equal power instead, it would come out at
// 0.4 * 0.707 = 0.28, far outside the tolerance of 0.01.
TEST(AudioMixGraph, BringsEachInputToTheMixsRateAndChannelsAndSpreadsOneChannelAtFullLevel)
{
    const struct {
        const char* name;
        Shape input;
        Shape mix;
        double expected;   // amplitude of the 440 Hz tone of amplitude 0.4 in each channel of the mix
    } cases[] = {
        {"mono into stereo", {48000, 1}, {48000, 2}, 0.4},
        {"mono at 44.1 kHz into stereo at 48 kHz", {44100, 1}, {48000, 2}, 0.4},
        {"stereo at 16 kHz into stereo at 48 kHz", {16000, 2}, {48000, 2}, 0.4},
        {"mono at 44.1 kHz into mono at 48 kHz", {44100, 1}, {48000, 1}, 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> mixed = mix({sine(440, 0.4f, c.input, 1.0)}, {c.input}, c.mix);
        const qint64 frames = qint64(mixed.size()) / c.mix.channels;
        // One second goes in, so one second at the mix's rate is due; the two frames allow for
        // rounding in the resampler.
        EXPECT_NEAR(double(frames), c.mix.sampleRate, 2);
        for (int channel = 0; channel < c.mix.channels; ++channel)
            EXPECT_NEAR(test::toneLevel(mixed, c.mix.channels, channel, c.mix.sampleRate, 440, 4800, 43200), c.expected, 0.01)
                << "channel " << channel;
    }
}

// Two tones of 0.8 in phase peak at 1.6, two of 0.2 at 0.4. The lower bounds matter as well: a
// limiter that simply turned everything down would stay within full scale but fail them.
TEST(AudioMixGraph, TheLimiterKeepsALoudSumWithinFullScaleAndLeavesAQuietOneAlone)
{
    const Shape shape{48000, 2};
    const struct {
        const char* name;
        float amplitude;   // of each of two inputs in phase
        bool limited;
        double lowestPeak;
        double highestPeak;
    } cases[] = {
        {"a loud sum unlimited goes past full scale", 0.8f, false, 1.55, 1.61},
        {"a loud sum limited stays within it", 0.8f, true, 0.9, 1.0001},
        {"a quiet sum limited keeps its level", 0.2f, true, 0.39, 0.41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> tone = sine(440, c.amplitude, shape, 1.0);
        const std::vector<float> mixed = mix({tone, tone}, {shape, shape}, shape, c.limited);
        // The limiter looks ahead: its first milliseconds are its own.
        float peak = 0;
        for (size_t i = size_t(4800 * shape.channels); i < mixed.size(); ++i)
            peak = std::max(peak, std::fabs(mixed[i]));
        EXPECT_GE(peak, c.lowestPeak);
        EXPECT_LE(peak, c.highestPeak);
    }
}

TEST(AudioMixGraph, AnEndedInputIsSilenceWhileTheOthersGoOnAndHoldsNothingBack)
{
    const Shape shape{48000, 1};
    AudioMixGraph mixer({shape, shape}, shape);
    std::vector<float> mixed;
    const auto receive = [&](const float* samples, qint64 frames) { mixed.insert(mixed.end(), samples, samples + frames); };
    const std::vector<float> opening(1000, 0.5f);
    mixer.append(0, opening.data(), qint64(opening.size()), receive);
    // This has to come before the other input's pieces: it tells the mixer that no more will
    // follow, so that it needn't wait for input 0.
    mixer.end(0, receive);
    const std::vector<float> piece(480, 0.25f);
    for (int i = 0; i < 200; ++i)
        mixer.append(1, piece.data(), qint64(piece.size()), receive);
    // The second input has had 96,000 frames and the first only 1,000, yet both must stand at the
    // same time: an ended input keeps up with the others.
    EXPECT_DOUBLE_EQ(mixer.seconds(0), mixer.seconds(1));
    // Waiting for the first input, amix would have given nothing past its first 1,000 frames.
    EXPECT_GE(qint64(mixed.size()), 90000);
    // Up to 6,000 frames may still be held inside the mixer before this call; afterwards all
    // 96,000 must be out.
    mixer.finish(receive);
    ASSERT_EQ(qint64(mixed.size()), 96000);
    for (size_t frame = 0; frame < mixed.size(); ++frame) {
        // 0.5 + 0.25 while both sound, then 0.25 alone. The assertion stops at the first wrong
        // frame.
        ASSERT_EQ(mixed[frame], frame < 1000 ? 0.75f : 0.25f) << "frame " << frame;
    }
}

} // namespace
