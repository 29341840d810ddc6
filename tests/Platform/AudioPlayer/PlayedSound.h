#pragma once
// What the player's decoder makes of a file, without a sound output: everything it puts in the
// ring from a frame on, read as it comes. Header-only; test threads.

#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioPlayer/PlaybackDecoder.h"
#include "Platform/AudioPlayer/SampleRing.h"

#include <QAudioFormat>
#include <QString>
#include <thread>
#include <vector>

namespace pm::test {

constexpr int kPlayedRate = 48000;
constexpr int kPlayedChannels = 2;

// Everything the player's decoder puts in the ring from `frame` on, as 48 kHz stereo float.
inline std::vector<float> playedFrom(const QString& path, qint64 frame)
{
    SampleRing ring;
    PlaybackDecoder decoder(AudioFile::open(path), ring, [] {});
    QAudioFormat format;
    format.setSampleRate(kPlayedRate);
    format.setChannelCount(kPlayedChannels);
    format.setSampleFormat(QAudioFormat::Float);
    decoder.restart(frame, format);
    std::vector<float> samples;
    std::vector<float> piece(4096);
    for (;;) {
        const bool finished = decoder.finished();
        const qsizetype read = ring.read(reinterpret_cast<char*>(piece.data()), qsizetype(piece.size() * sizeof(float)));
        samples.insert(samples.end(), piece.begin(), piece.begin() + read / qsizetype(sizeof(float)));
        if (read > 0)
            decoder.wake();
        else if (finished)
            return samples;
        else
            std::this_thread::yield();
    }
}

} // namespace pm::test
