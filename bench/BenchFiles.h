#pragma once
// The files a benchmark keeps between runs: its own folder below the temporary folder, and
// long audio files written once with the program's own writer.
// Header-only; the benchmark's thread.

#include "Platform/AudioFile/AudioFileWriter.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <vector>

namespace pm::bench {

// "<temporary folder>/parleyminder-bench-<name>", made when missing.
inline QString folder(const char* name)
{
    const QString path = QDir::tempPath() + QStringLiteral("/parleyminder-bench-") + QLatin1String(name);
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

} // namespace pm::bench
