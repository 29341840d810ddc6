/*
 * Writes test recordings of 1 kHz beeps over faint noise, and finds where beeps begin in a
 * recording. The noise starts from a fixed seed, so the same arguments produce the same samples
 * each time. The beep length, fade and levels set here also fit the detection: its threshold lies
 * between noise and beep, and its gap outlasts one beep.
 */
#include "Transcription/SyntheticRecording.h"

#include "Foundation/FilePaths.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Transcription/SyntheticNoise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pm::SyntheticRecording {

namespace {

constexpr double kBeepLength = 0.2;
constexpr double kFade = 0.01;
constexpr float kBeepLevel = 0.8f;
constexpr double kToneRadiansPerSecond = 6283.185307179586;  // 2π × 1 kHz
constexpr quint32 kSeed = 12345;
// The fade passes this level after an eighth of its 10 ms, so an onset is reported at least about
// 1 ms after the beep's own time.
constexpr float kOnsetLevel = 0.1f;
constexpr double kOnsetGap = 0.5;

AudioEncoding encodingFor(const QString& path, int sampleRate, int channels)
{
    AudioEncoding encoding;
    encoding.sampleRate = sampleRate;
    encoding.channels = channels;
    if (FilePaths::extension(path) == QLatin1String("m4a")) {
        encoding.container = AudioEncoding::Container::m4a;
        encoding.bitRate = 128000;
    } else {
        encoding.container = AudioEncoding::Container::aiff;
        encoding.bitsPerSample = 16;
    }
    return encoding;
}

// Sums the beeps sounding at t on this channel, so overlapping ones add up. Each ramps linearly
// over 10 ms at both ends: 5 ms in, the envelope is 0.5 and the sample 0.4 times the tone.
float beepsAt(double t, int channel, const QList<Beep>& beeps, float tone)
{
    float sample = 0;
    for (const Beep& beep : beeps) {
        if (beep.channel != channel || t < beep.time || t >= beep.time + kBeepLength)
            continue;
        const double envelope = std::min({(beep.time + kBeepLength - t) / kFade, (t - beep.time) / kFade, 1.0});
        sample += float(envelope) * kBeepLevel * tone;
    }
    return sample;
}

} // namespace

void writeRecording(const QString& path, double duration, int sampleRate, int channels, const QList<Beep>& beeps)
{
    AudioFileWriter writer = AudioFileWriter::create(path, encodingFor(path, sampleRate, channels));
    const qint64 total = qint64(duration * sampleRate);
    // Holds one second of interleaved samples; 1.5 s at 16000 Hz is written as 16000 frames, then
    // 8000.
    std::vector<float> buffer(size_t(sampleRate) * size_t(channels));
    SyntheticNoise noise(kSeed);
    for (qint64 written = 0; written < total;) {
        const qint64 count = std::min<qint64>(sampleRate, total - written);
        for (qint64 i = 0; i < count; ++i) {
            // Time comes from the frame's place in the whole recording, so the tone runs on
            // unbroken from one buffer to the next.
            const double t = double(written + i) / sampleRate;
            const float tone = float(std::sin(t * kToneRadiansPerSecond));
            for (int channel = 0; channel < channels; ++channel)
                buffer[size_t(i * channels + channel)] = noise.next() + beepsAt(t, channel, beeps, tone);
        }
        writer.append(buffer.data(), count);
        written += count;
    }
    writer.finish();
}

QList<double> onsets(const QString& path)
{
    AudioFile file = AudioFile::open(path);
    const std::vector<float> samples = file.decodeAll();
    const int channels = file.channels();
    const double rate = file.sampleRate();
    const qint64 gap = qint64(kOnsetGap * rate);
    const qint64 frames = qint64(samples.size()) / channels;
    QList<double> found;
    for (qint64 frame = 0; frame < frames;) {
        // Only the first channel is looked at; beeps on the others aren't found.
        if (std::abs(samples[size_t(frame * channels)]) > kOnsetLevel) {
            found.append(double(frame) / rate);
            // Skips half a second, past the rest of a 0.2 s beep, whose every swing would
            // otherwise count as a new onset. Beeps must therefore start further apart than that
            // to be told apart.
            frame += gap;
        } else {
            ++frame;
        }
    }
    return found;
}

} // namespace pm::SyntheticRecording
