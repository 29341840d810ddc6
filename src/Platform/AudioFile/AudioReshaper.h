#pragma once
// Brings interleaved float of one rate and channel layout to another rate and channel count.
// Channels are mixed by their side, whatever layout the source has: left ones to the left,
// right ones to the right, the rest (centre, bass, or positions the file doesn't name) to
// both. Owns its resampler; one thread at a time. Only the folder's own sources include this.

#include "Platform/AudioFile/AVHandles.h"

#include <QtGlobal>
#include <functional>
#include <vector>

struct AVChannelLayout;

namespace pm {

class AudioReshaper {
public:
    using Receive = std::function<void(const float* samples, qint64 frames)>;

    // Throws AudioFileError when the resampler refuses the shapes.
    AudioReshaper(int fromRate, const AVChannelLayout& from, int toRate, int toChannels);
    // From FFmpeg's usual layout for the channel count.
    AudioReshaper(int fromRate, int fromChannels, int toRate, int toChannels);

    void push(const float* samples, qint64 frames, const Receive& receive);
    // Hands out what the resampler still holds; nothing may be pushed afterwards.
    void finish(const Receive& receive);

    // Weight of input channel i in output channel o at [o * from.nb_channels + i].
    static std::vector<double> matrix(const AVChannelLayout& from, int toChannels);

private:
    int m_toChannels;
    AV::Resampler m_resampler;
    std::vector<float> m_buffer;
};

} // namespace pm
