/*
 * Computes a sine tone block by block and passes it to an audio file writer, which is finished
 * after the last block.
 */
#include "SelfTests/Speakers/ToneRecording.h"

#include "Platform/AudioFile/AudioFileWriter.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace pm::ToneRecording {

namespace {

constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
constexpr qint64 kBlockFrames = 4800;
constexpr double kToneHertz = 220;
constexpr double kToneAmplitude = 0.05;

} // namespace

void write(const QString& path, double seconds)
{
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::m4a;
    encoding.sampleRate = kSampleRate;
    encoding.channels = kChannels;
    encoding.bitRate = 128000;
    // A tone for the checks, never listened to.
    encoding.quickCoder = true;
    AudioFileWriter writer = AudioFileWriter::create(path, encoding);

    // Whole blocks only, the tone running on from one block into the next.
    std::vector<float> block(size_t(kBlockFrames * kChannels));
    // For 0.25 seconds, 12,000 frames are needed: blocks start at 0, 4,800 and 9,600, so 14,400
    // frames or 0.3 seconds are written. Zero seconds appends no block.
    for (qint64 written = 0; double(written) < kSampleRate * seconds; written += kBlockFrames) {
        for (qint64 frame = 0; frame < kBlockFrames; ++frame) {
            // The phase is taken from the frame's place in the whole file, so the wave stays
            // unbroken whatever the block size.
            const auto value = float(
                kToneAmplitude * std::sin(2 * std::numbers::pi * kToneHertz * double(written + frame) / kSampleRate));
            // Samples are interleaved, and both channels carry the same value.
            for (int channel = 0; channel < kChannels; ++channel)
                block[size_t(frame * kChannels + channel)] = value;
        }
        writer.append(block.data(), kBlockFrames);
    }
    writer.finish();
}

} // namespace pm::ToneRecording
