#pragma once
// The files a benchmark keeps between runs: its own folder below the temporary folder, and
// long audio files written once with the program's own writer, among them tracks of a call.
// Header-only; the benchmark's thread.

#include "BenchScale.h"
#include "Platform/AudioFile/AudioFileWriter.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cmath>
#include <vector>

namespace pm::bench {

// "<temporary folder>/parleyminder-bench-<name>" ("…-<name>-x<scale>" at a larger scale), made
// when missing.
inline QString folder(const char* name)
{
    QString path = QDir::tempPath() + QStringLiteral("/parleyminder-bench-") + QLatin1String(name);
    if (scale() > 1)
        path += QStringLiteral("-x") + QString::number(scale());
    QDir().mkpath(path);
    return path;
}

// `seconds` of audio with sample(frame, channel) in each channel, written unless a complete
// file is left from an earlier run: writing hours of audio takes a while.
template <typename Sample>
QString keptAudioFile(const QString& path, const AudioEncoding& encoding, qint64 seconds, const Sample& sample)
{
    const QString done = path + QStringLiteral(".complete");
    if (QFile::exists(done))
        return path;
    QFile::remove(path);
    AudioFileWriter writer = AudioFileWriter::create(path, encoding);
    const qint64 rate = encoding.sampleRate;
    const int channels = encoding.channels;
    std::vector<float> block(static_cast<size_t>(rate * channels));
    for (qint64 at = 0; at < rate * seconds; at += rate) {
        for (qint64 i = 0; i < rate; ++i)
            for (int channel = 0; channel < channels; ++channel)
                block[size_t(i * channels + channel)] = sample(at + i, channel);
        writer.append(block.data(), rate);
    }
    writer.finish();
    QFile(done).open(QIODevice::WriteOnly);
    return path;
}

// Speech-like bursts: a tone of `frequency` at 0.25 for the first half of every `period`
// seconds, silence for the second.
inline float callSample(qint64 frame, qint64 rate, double frequency, qint64 period)
{
    const bool on = (frame / rate) % period < period / 2;
    return on ? 0.25f * float(std::sin(2 * M_PI * frequency * double(frame) / double(rate))) : 0.0f;
}

// A CAF track of a call at 48 kHz made of such bursts, written once.
inline QString keptCallTrack(const QString& path, int channels, qint64 seconds, double frequency, qint64 period)
{
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::caf;
    encoding.channels = channels;
    const qint64 rate = encoding.sampleRate;
    return keptAudioFile(path, encoding, seconds,
                         [&](qint64 frame, int) { return callSample(frame, rate, frequency, period); });
}

} // namespace pm::bench
