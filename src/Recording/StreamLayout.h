#pragma once
// How a capture stream lays out its samples (rate, interleaving, channels), and the copy of
// one cycle's buffers into interleaved float frames with a track's channel count: a mono
// track averages the first two channels, a stereo track fed mono gets it on both sides.
// A value; made on the main thread, makeBuffer() runs on the real-time thread.

#include "Platform/PipeWire/CaptureStream.h"

#include <QtGlobal>
#include <span>

namespace pm {

class StreamLayout {
public:
    using Plane = CaptureStream::Plane;

    // Only 32-bit float at a rate above 0; anything else throws AudioSystemError unsupported,
    // "Using a 'lpcm' stream at <rate> Hz".
    explicit StreamLayout(const CaptureStream::Format& format);

    double sampleRate() const { return m_sampleRate; }
    bool isInterleaved() const { return m_isInterleaved; }
    int channelCount() const { return m_channelCount; }
    bool operator==(const StreamLayout&) const = default;

    // Frames in one cycle's buffers; 0 when they deliver nothing.
    qint64 frameCount(std::span<const Plane> planes) const noexcept;
    // Copies up to `capacity` frames from `firstFrame` on into `out`, interleaved with
    // `channels` per frame; the frames copied, 0 for nothing. No allocation.
    qint64 makeBuffer(std::span<const Plane> planes, int channels, float* out, qint64 capacity,
                      qint64 firstFrame = 0) const noexcept;

private:
    double m_sampleRate = 0;
    bool m_isInterleaved = false;
    int m_channelCount = 1;
};

} // namespace pm
