/*
 * Pieces of constant value go into AudioMixer in different orders and lengths, and the mix
 * gathered from its callback is compared frame by frame with the sum worked out here. All inputs
 * share the one rate and channel count given to the constructor, so the comparison can be exact.
 * The result is judged only after finish, when the longest input must be out in full.
 */
#include "Platform/AudioFile/AudioMixer.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

using namespace pm;

namespace {

struct Piece {
    int input;
    qint64 frames;
};

// Each input holds one value, left, and minus half of it, right: powers of two, so every sum
// is exact and tells which inputs are in it.
constexpr float kValues[] = {0.5f, 0.25f, 0.125f};

// With three inputs the lengths are 2,058, 4,333 and 5,100 frames, so the left side must hold
// 0.875, then 0.375 from frame 2,058 and 0.125 from frame 4,333.
TEST(AudioMixer, SumsEveryInputAtItsOwnLevelForAsLongAsTheLongest)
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
        std::vector<qint64> lengths(std::size(kValues), 0);
        for (const Piece& piece : c.pieces) {
            // The highest input named sets how many the mixer gets, so a case must not skip a
            // number: the skipped input would never be given a piece.
            inputs = std::max(inputs, piece.input + 1);
            lengths[size_t(piece.input)] += piece.frames;
        }
        AudioMixer mixer(inputs, 48000, channels);
        std::vector<float> mixed;
        const auto receive = [&](const float* samples, qint64 frames) { mixed.insert(mixed.end(), samples, samples + frames * channels); };
        for (const Piece& piece : c.pieces) {
            std::vector<float> samples;
            for (qint64 frame = 0; frame < piece.frames; ++frame)
                samples.insert(samples.end(), {kValues[piece.input], -kValues[piece.input] / 2});
            mixer.append(piece.input, samples.data(), piece.frames, receive);
        }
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
                if (wrong++ == 0)
                    first = QStringLiteral("frame %1: %2 %3 instead of %4").arg(frame).arg(left).arg(right).arg(expected);
            }
        }
        EXPECT_EQ(wrong, 0) << first.toStdString();
    }
}

} // namespace
