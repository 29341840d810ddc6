#pragma once
// The settings an audio file is written with: container and codec, rate, channels, and
// the codec's size or depth. A plain value; any thread.

#include <QDateTime>
#include <cmath>
#include <limits>
#include <optional>

namespace pm {

struct AudioEncoding {
    // m4a: AAC in MPEG-4; flac; wav and aiff: linear PCM; caf: 16-bit linear PCM.
    enum class Container { m4a, flac, wav, aiff, caf };

    Container container = Container::m4a;
    int sampleRate = 48000;
    int channels = 1;
    int bitRate = 128000;      // AAC only
    int bitsPerSample = 16;    // FLAC 16 or 24; WAV 16, 24 or 32 (float); AIFF 16 or 24; CAF 16
    bool moovFirst = false;    // m4a only: the movie box before the media, for streaming
    // m4a only: FFmpeg's fast AAC coder, several times quicker on tones; for synthetic audio that
    // nobody listens to.
    bool quickCoder = false;
    // m4a only: the creation time the movie header carries; FFmpeg writes none unless given one.
    std::optional<QDateTime> creationTime = std::nullopt;

    bool operator==(const AudioEncoding&) const = default;

    // A rate a file can have: a whole number of hertz above 0 (and within int).
    static std::optional<int> wholeRate(double rate)
    {
        if (!(rate > 0) || rate > std::numeric_limits<int>::max() || rate != std::floor(rate))
            return std::nullopt;
        return int(rate);
    }
};

} // namespace pm
