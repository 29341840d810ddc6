// A file handed to the player: opened, it fails only with an audio-file error; decoded for the
// sound output from a frame inside it, in the output's rate, channels and encoding, it hands out
// whole frames, no more than the rest of the file makes at that rate, and always comes to an end.

#include "FuzzCheck.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioPlayer/PlaybackDecoder.h"
#include "Platform/AudioPlayer/SampleRing.h"
#include "ScratchFolder.h"

#include <QAudioFormat>
#include <QFile>
#include <cmath>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace {

using pm::fuzz::check;

// What a resampler's filter may add at the end, in output frames.
constexpr qint64 kResamplerSlack = 1024;

std::optional<pm::AudioFile> opened(const QString& path)
{
    try {
        return pm::AudioFile::open(path);
    } catch (const pm::AudioFileError&) {
        return std::nullopt;
    }
}

QAudioFormat outputFormat(int rate, int channels, QAudioFormat::SampleFormat encoding)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(encoding);
    return format;
}

// Reads the ring dry until the decoder has put in the whole rest of the file; the bytes read.
qint64 drain(pm::PlaybackDecoder& decoder, pm::SampleRing& ring)
{
    std::vector<char> piece(4096);
    qint64 total = 0;
    for (;;) {
        const bool finished = decoder.finished();
        const qsizetype read = ring.read(piece.data(), qsizetype(piece.size()));
        total += read;
        if (read > 0)
            decoder.wake();
        else if (finished)
            return total;
        else
            std::this_thread::yield();
    }
}

void play(const QString& path, qint64 from, const QAudioFormat& format)
{
    std::optional<pm::AudioFile> file = opened(path);
    if (!file)
        return;
    const qint64 frames = file->frameCount();
    const int rate = file->sampleRate();
    pm::SampleRing ring;
    pm::PlaybackDecoder decoder(std::move(*file), ring, [] {});
    const qint64 start = frames > 0 ? std::min(from, frames) : 0;
    decoder.restart(start, format);
    const qint64 bytes = drain(decoder, ring);
    check(bytes % format.bytesPerFrame() == 0, "whole frames are handed out");
    if (frames > 0) {
        const double rest = std::ceil(double(frames - start) * format.sampleRate() / rate);
        check(double(bytes / format.bytesPerFrame()) <= rest + kResamplerSlack, "no more than the rest of the file");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = pm::fuzz::scratchFolder() + QStringLiteral("/playback");
    pm::fuzz::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::optional<pm::AudioFile> file = opened(path);
    if (!file)
        return 0;
    const qint64 third = std::max<qint64>(file->frameCount(), 0) / 3;
    play(path, third, outputFormat(48000, 2, QAudioFormat::Int16));
    play(path, 0, outputFormat(22050, 1, QAudioFormat::Float));
    return 0;
}
