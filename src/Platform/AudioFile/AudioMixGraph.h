#pragma once
// Mixes several sounds into one, sample by sample, each at its own level (libavfilter's amix
// with normalizing off), for as long as the longest of them; optionally through a peak
// limiter. Each input keeps its own rate and channel count and is brought to the mix's.
// Owns the filter graph; one thread at a time.

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace pm {

class AudioMixGraph {
public:
    using Receive = std::function<void(const float* samples, qint64 frames)>;

    struct Shape {
        int sampleRate = 0;
        int channels = 0;
    };

    // Mono or stereo, or any channel count FFmpeg has a layout name for. An input of one
    // channel is heard at full level on every channel of the mix; other channel counts are
    // converted by FFmpeg's own rules. When `limited`, a peak limiter follows the sum (alimiter
    // at its defaults, its automatic level off). Throws AudioFileError.
    AudioMixGraph(const std::vector<Shape>& inputs, Shape mix, bool limited = false);
    AudioMixGraph(AudioMixGraph&&) noexcept;
    AudioMixGraph& operator=(AudioMixGraph&&) noexcept;
    ~AudioMixGraph();

    // Interleaved float of the input's shape; whatever the mix can give by now goes to
    // `receive`, interleaved float of the mix's shape. Throws AudioFileError.
    void append(int input, const float* samples, qint64 frames, const Receive& receive);
    // The input has had all of its sound: from now on it is heard as silence for as long as
    // the others go on. Nothing may be appended to it afterwards.
    void end(int input, const Receive& receive);
    // Seconds of sound the input has had so far, silence included.
    double seconds(int input) const;
    // Every input has had all of its sound: the rest of the mix goes to `receive`. Nothing may
    // be appended afterwards.
    void finish(const Receive& receive);

private:
    void appendSilence(size_t input, qint64 frames, const Receive& receive);
    // Brings each ended input to the time of the input that has had the most.
    void padEnded(const Receive& receive);
    void drain(const Receive& receive);

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace pm
