#pragma once
// Brings an opened file's audio to another rate and channel count: the channels averaged to
// mono, or mixed by their side to stereo. Owns its resampler; one thread at a time.

#include <QtGlobal>
#include <functional>
#include <memory>

namespace pm {

class AudioFile;
class AudioReshaper;

class AudioResampler {
public:
    using Receive = std::function<void(const float* samples, qint64 frames)>;

    // Throws AudioFileError when the resampler refuses the shapes.
    AudioResampler(const AudioFile& source, int toRate, int toChannels);
    AudioResampler(AudioResampler&&) noexcept;
    AudioResampler& operator=(AudioResampler&&) noexcept;
    ~AudioResampler();

    // Interleaved float of the source's shape; what the resampler can give by now goes to
    // `receive`. Throws AudioFileError.
    void push(const float* samples, qint64 frames, const Receive& receive);
    // Hands out what the resampler still holds; nothing may be pushed afterwards.
    void finish(const Receive& receive);

private:
    std::unique_ptr<AudioReshaper> m_reshaper;
};

} // namespace pm
