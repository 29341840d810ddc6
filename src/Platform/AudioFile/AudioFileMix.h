#pragma once
// The sound of every audio track of a file as one: the tracks decoded in one pass through the
// file, each brought to one rate and channel count, and mixed at their own levels for as long
// as the longest. Owns the demuxer, the decoders and the mix; one thread at a time.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace pm {

class AudioFileMix {
public:
    struct Track {
        int sampleRate = 0;
        int channels = 0;
        qint64 frameCount = 0;   // at the track's own rate: what the track decodes to
    };

    // Throws AudioFileError when the file can't be opened or a track can't be decoded, or
    // when it holds no audio.
    static AudioFileMix open(const QString& path);

    AudioFileMix(AudioFileMix&&) noexcept;
    AudioFileMix& operator=(AudioFileMix&&) noexcept;
    ~AudioFileMix();

    // In the file's order.
    const std::vector<Track>& tracks() const;

    // Hands the mix, interleaved float of `sampleRate` and `channels` (one or two, or as many
    // as every track has), to `receive` piece by piece, from the first frame. Throws
    // AudioFileError. Reads the file once.
    void decode(int sampleRate, int channels, const std::function<void(const float* samples, qint64 frames)>& receive);

private:
    struct State;
    explicit AudioFileMix(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

} // namespace pm
