/*
 * Synthesizes a sound whose beeps number themselves by pitch, and works out from a piece of it
 * where that piece was cut. write mixes noise with beepAt block by block; start decodes a file,
 * finds the first loud frame and turns the pitch there back into a beep's number and time. Both
 * directions use the same timing and pitch constants, so files written before a change to these
 * can no longer be read correctly.
 */
#include "Transcription/ClockRecording.h"

#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Transcription/SyntheticNoise.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pm::ClockRecording {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr double kFirstBeep = 2;
constexpr double kBeepEvery = 5;
constexpr double kBeepLength = 0.2;
constexpr double kFade = 0.01;
constexpr double kBeepLevel = 0.8;
constexpr double kLowestPitch = 500;
constexpr double kPitchStep = 100;
constexpr quint32 kSeed = 54321;
constexpr float kOnsetLevel = 0.1f;
constexpr double kSkippedAtStart = 0.3;
constexpr double kSkippedAtEnd = 0.2;
constexpr double kCountFrom = 0.03;  // past the fade-in
constexpr double kCountTo = 0.17;    // before the fade-out

double beepAt(double t)
{
    // At t = 7.1, k = floor(5.1 / 5) = 1, so the beep began at 7 s and sounds at 600 Hz. Before 2
    // s k is negative: silence.
    const double k = std::floor((t - kFirstBeep) / kBeepEvery);
    const double begins = kBeepEvery * k + kFirstBeep;
    if (k < 0 || t >= begins + kBeepLength)
        return 0;
    // Rises from 0 to 1 in 10 ms and falls likewise: 5 ms into the beep it is 0.5.
    const double envelope = std::min((begins + kBeepLength - t) / kFade, std::min((t - begins) / kFade, 1.0));
    return std::sin(2 * std::numbers::pi * (kLowestPitch + kPitchStep * k) * (t - begins)) * kBeepLevel * envelope;
}

} // namespace

void write(const QString& path, double duration)
{
    AudioFileWriter writer = AudioFileWriter::create(
        path, {.container = AudioEncoding::Container::m4a, .sampleRate = kRate, .channels = kChannels, .bitRate = 128000});
    const qint64 total = qint64(duration * kRate);
    std::vector<float> buffer(size_t(kRate) * kChannels);
    SyntheticNoise noise(kSeed);
    for (qint64 written = 0; written < total;) {
        const qint64 count = std::min<qint64>(kRate, total - written);
        for (qint64 i = 0; i < count; ++i) {
            const float sample = noise.next() + float(beepAt(double(written + i) / kRate));
            std::fill_n(buffer.begin() + i * kChannels, kChannels, sample);
        }
        writer.append(buffer.data(), count);
        written += count;
    }
    writer.finish();
}

std::optional<double> start(const QString& path)
{
    AudioFile file = AudioFile::open(path);
    const std::vector<float> samples = file.decodeAll();
    const qint64 channels = file.channels();
    const double rate = file.sampleRate();
    const qint64 frames = qint64(samples.size()) / channels;
    const auto x = [&](qint64 frame) { return samples[size_t(frame * channels)]; };

    // A piece cut inside a beep starts with its remainder, at most 0.2 s long, whose onset would
    // be wrong; the skip passes it. The margin at the end keeps the count below, up to 0.17 s past
    // the onset, within the samples.
    qint64 onset = qint64(kSkippedAtStart * rate);
    const qint64 last = frames - qint64(kSkippedAtEnd * rate);
    while (onset < last && std::abs(x(onset)) <= kOnsetLevel)
        ++onset;
    if (onset >= last)
        return std::nullopt;

    const qint64 from = onset + qint64(kCountFrom * rate);
    const qint64 to = onset + qint64(kCountTo * rate);
    int crossings = 0;
    for (qint64 m = from; m < to; ++m) {
        if ((x(m) < 0) != (x(m + 1) < 0))
            ++crossings;
    }
    // A sine changes sign twice per cycle: 168 crossings in 0.14 s are 600 Hz, so k = 1, the beep
    // at 7 s. Heard 4 s into the file, it puts the file's start at 3 s.
    const double pitch = 0.5 * crossings / (double(to - from) / rate);
    const double k = std::round((pitch - kLowestPitch) / kPitchStep);
    const double start = std::round(((kBeepEvery * k + kFirstBeep) - double(onset) / rate) * 100) / 100;
    // Too few frames to count in (a tiny rate), or samples that aren't numbers: no pitch to tell.
    if (!std::isfinite(start))
        return std::nullopt;
    // A part cut a little before the call's start rounds to -0, which lists compare bytewise.
    return start == 0 ? 0.0 : start;
}

} // namespace pm::ClockRecording
