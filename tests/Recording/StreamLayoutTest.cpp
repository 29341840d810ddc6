/*
 * Checks how captured audio planes become interleaved float buffers with the channel count a track
 * wants. A layout is built from a stream format, which it refuses by throwing, and then turns
 * planes of raw bytes into frames. The samples encode their channel and frame, so an expected
 * buffer can be calculated and a swapped channel or shifted frame is noticed. The tests cover
 * mixing down, choosing and repeating channels, reading in pieces, planes that lack data, and
 * comparison of layouts.
 */
#include "Recording/StreamLayout.h"

#include "AudioSystem/AudioSystemError.h"

#include <gtest/gtest.h>
#include <vector>

using namespace pm;

namespace {

CaptureStream::Format floatStream(double rate, int channels, bool interleaved)
{
    return {.isFloat32 = true, .isPlanar = !interleaved, .bitsPerSample = 32, .sampleRate = rate, .channels = channels};
}

// Channel c of frame f: 100 × (c + 1) + f.
std::vector<float> interleaved(int channels, int frames)
{
    // With fewer than 100 frames each value is unique: 205 can only be channel 1, frame 5. Longer
    // runs overlap, as frame 100 of channel 0 equals frame 0 of channel 1.
    std::vector<float> samples(static_cast<size_t>(channels * frames));
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
            samples[size_t(f * channels + c)] = float(100 * (c + 1) + f);
    }
    return samples;
}

// One channel of the same pattern on its own, as a planar stream delivers it: channel(1, 3) is
// 200, 201, 202.
std::vector<float> channel(int c, int frames)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f)
        samples[size_t(f)] = float(100 * (c + 1) + f);
    return samples;
}

quint32 bytes(const std::vector<float>& samples) { return quint32(samples.size() * sizeof(float)); }

TEST(StreamLayoutTest, AcceptsOnlyThirtyTwoBitFloat)
{
    const StreamLayout planar(floatStream(44100, 2, false));
    EXPECT_EQ(planar.sampleRate(), 44100);
    EXPECT_FALSE(planar.isInterleaved());
    EXPECT_EQ(planar.channelCount(), 2);
    EXPECT_TRUE(StreamLayout(floatStream(48000, 2, true)).isInterleaved());
    // A format that names no channels is treated as mono instead of being refused.
    EXPECT_EQ(StreamLayout(floatStream(48000, 0, true)).channelCount(), 1);

    CaptureStream::Format integer = floatStream(48000, 2, true);
    integer.isFloat32 = false;
    integer.bitsPerSample = 16;
    CaptureStream::Format noRate = floatStream(0, 2, true);
    CaptureStream::Format doubles = floatStream(48000, 2, true);
    doubles.bitsPerSample = 64;
    CaptureStream::Format unmarked = floatStream(44100, 2, true);
    unmarked.isFloat32 = false;  // 32 bits, but integers
    // Each entry differs from an accepted format in its sample type or its rate. The text must
    // quote the refused format's own rate with one decimal, which is why one entry uses 44,100.
    const std::pair<CaptureStream::Format, const char*> refused[] = {
        {integer, "Using a 'lpcm' stream at 48000.0 Hz failed ('unop')"},
        {noRate, "Using a 'lpcm' stream at 0.0 Hz failed ('unop')"},
        {doubles, "Using a 'lpcm' stream at 48000.0 Hz failed ('unop')"},
        {unmarked, "Using a 'lpcm' stream at 44100.0 Hz failed ('unop')"},
    };
    for (const auto& [description, text] : refused) {
        try {
            StreamLayout layout(description);
            // Reached only when the constructor did not throw. An exception of another type passes
            // the handler below and fails the test too.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const AudioSystemError& error) {
            EXPECT_EQ(error.status(), AudioSystemError::Status::unsupported);
            EXPECT_EQ(error.localizedDescription().toStdString(), text);
        }
    }
}

TEST(StreamLayoutTest, InterleavedStereoIsAveragedIntoAMonoTrack)
{
    const StreamLayout layout(floatStream(48000, 2, true));
    const std::vector<float> samples = interleaved(2, 512);
    // 512 frames × 2 channels × 4 bytes, the size written out in the plane below.
    ASSERT_EQ(bytes(samples), 4096u);
    const StreamLayout::Plane planes[] = {{samples.data(), 4096, 2}};
    EXPECT_EQ(layout.frameCount(planes), 512);
    std::vector<float> out(512, -1);
    ASSERT_EQ(layout.makeBuffer(planes, 1, out.data(), 512), 512);
    for (int f = 0; f < 512; ++f)
        ASSERT_EQ(out[size_t(f)], (float(100 + f) + float(200 + f)) * 0.5f) << f;
}

TEST(StreamLayoutTest, ChannelsAreTakenFromTheFirstOnesOrRepeated)
{
    constexpr int kFrames = 8;
    const std::vector<std::vector<float>> four = {channel(0, kFrames), channel(1, kFrames), channel(2, kFrames),
                                                  channel(3, kFrames)};
    const StreamLayout planar4(floatStream(48000, 4, false));
    std::vector<StreamLayout::Plane> planes;
    // The planes only point into the vectors of "four", which therefore have to outlive every call
    // that uses the planes.
    for (const auto& c : four)
        planes.push_back({c.data(), bytes(c), 1});
    std::vector<float> stereo(kFrames * 2);
    ASSERT_EQ(planar4.makeBuffer(planes, 2, stereo.data(), kFrames), kFrames);
    // Going from four channels to two keeps channels 0 and 1 unmixed and drops the others, unlike
    // the stereo to mono case, which averages.
    EXPECT_EQ(stereo, interleaved(2, kFrames));

    const StreamLayout planar1(floatStream(48000, 1, false));
    const StreamLayout::Plane mono[] = {{four[0].data(), bytes(four[0]), 1}};
    ASSERT_EQ(planar1.makeBuffer(mono, 2, stereo.data(), kFrames), kFrames);
    for (int f = 0; f < kFrames; ++f) {
        EXPECT_EQ(stereo[size_t(2 * f)], float(100 + f));
        EXPECT_EQ(stereo[size_t(2 * f + 1)], float(100 + f));
    }
}

TEST(StreamLayoutTest, CopiesALongCycleInPieces)
{
    const StreamLayout layout(floatStream(48000, 2, true));
    const std::vector<float> samples = interleaved(2, 10);
    const StreamLayout::Plane planes[] = {{samples.data(), bytes(samples), 2}};
    std::vector<float> all;
    std::vector<float> piece(8);
    qint64 first = 0;
    // With room for 4 frames, the 10 frames come out as 4, 4 and 2, and the next call returns 0
    // and ends the loop. "first" is the frame to continue from.
    while (const qint64 frames = layout.makeBuffer(planes, 2, piece.data(), 4, first)) {
        // Only the frames just returned are taken: after the last piece of 2 frames, the second
        // half of the buffer still holds samples of the piece before.
        all.insert(all.end(), piece.begin(), piece.begin() + frames * 2);
        first += frames;
    }
    EXPECT_EQ(all, samples);
}

TEST(StreamLayoutTest, BuffersWithoutSamplesDeliverNothing)
{
    const std::vector<float> samples = interleaved(1, 16);
    const std::vector<float> shortOne = interleaved(1, 4);
    const StreamLayout interleavedStereo(floatStream(48000, 2, true));
    const StreamLayout planarStereo(floatStream(48000, 2, false));
    // The layout is held by reference, so both layouts are declared ahead of the cases and live as
    // long as they do.
    struct Case {
        const char* name;
        const StreamLayout& layout;
        std::vector<StreamLayout::Plane> planes;
        qint64 frames;
    };
    // A stereo frame takes 8 bytes when interleaved, so 7 bytes hold none. For planar audio the
    // shortest plane decides: 64 bytes are 16 frames and 16 bytes are 4, so 4 are delivered, and a
    // plane without memory brings the count to 0.
    const Case cases[] = {
        {"no buffers", interleavedStereo, {}, 0},
        {"first without memory", interleavedStereo, {{nullptr, 64, 2}}, 0},
        {"zero bytes", interleavedStereo, {{samples.data(), 0, 2}}, 0},
        {"less than a frame", interleavedStereo, {{samples.data(), 7, 2}}, 0},
        {"second channel without memory", planarStereo, {{samples.data(), 64, 1}, {nullptr, 64, 1}}, 0},
        {"a shorter second channel", planarStereo, {{samples.data(), 64, 1}, {shortOne.data(), 16, 1}}, 4},
    };
    for (const Case& c : cases) {
        // Room for 32 stereo frames, filled with a value that the sample pattern never produces.
        std::vector<float> out(64, -1);
        EXPECT_EQ(c.layout.frameCount(c.planes), c.frames) << c.name;
        EXPECT_EQ(c.layout.makeBuffer(c.planes, 2, out.data(), 32), c.frames) << c.name;
        if (c.frames == 0) {
            // Returning 0 is not enough: the caller's buffer must also be left untouched.
            EXPECT_EQ(out, std::vector<float>(64, -1)) << c.name;
        }
    }
}

TEST(StreamLayoutTest, ComparesByRateInterleavingAndChannels)
{
    const StreamLayout planar(CaptureStream::Format{true, true, 32, 44100, 2});
    // The same format written by position and by name gives equal layouts. Each comparison after
    // it changes a single property: the rate, the interleaving or the channel count.
    EXPECT_EQ(planar, StreamLayout(floatStream(44100, 2, false)));
    EXPECT_NE(planar, StreamLayout(floatStream(48000, 2, false)));
    EXPECT_NE(planar, StreamLayout(floatStream(44100, 2, true)));
    EXPECT_NE(planar, StreamLayout(floatStream(44100, 1, false)));
}

} // namespace
