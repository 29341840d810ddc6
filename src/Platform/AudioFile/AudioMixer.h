#pragma once
// Mixes several sounds of one rate and channel count into one, sample by sample, each at its
// own level (libavfilter's amix with normalizing off), for as long as the longest of them.
// Owns the filter graph; one thread at a time.

#include <QtGlobal>
#include <functional>
#include <memory>

namespace pm {

class AudioMixer {
public:
    using Receive = std::function<void(const float* samples, qint64 frames)>;

    // Mono or stereo, or any channel count FFmpeg has a layout name for. Throws AudioFileError.
    AudioMixer(int inputs, int sampleRate, int channels);
    AudioMixer(AudioMixer&&) noexcept;
    AudioMixer& operator=(AudioMixer&&) noexcept;
    ~AudioMixer();

    // Interleaved float for one input; whatever the mix can give by now goes to `receive`.
    // Throws AudioFileError.
    void append(int input, const float* samples, qint64 frames, const Receive& receive);
    // Every input has had all of its sound: the rest of the mix goes to `receive`. Nothing may
    // be appended afterwards.
    void finish(const Receive& receive);

private:
    void drain(const Receive& receive);

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace pm
