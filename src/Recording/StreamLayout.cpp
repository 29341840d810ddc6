/*
 * Describes where each channel's samples lie in a capture buffer and copies them out as
 * interleaved floats. The constructor accepts or refuses the format once; after that, frameCount()
 * and makeBuffer() both go through sourcesOf(), which reduces interleaved and planar buffers to
 * one start pointer and one stride per channel. The copy loop therefore doesn't need to know which
 * layout it reads. Buffers that give no usable samples yield 0 frames, not an error.
 */
#include "Recording/StreamLayout.h"

#include "AudioSystem/AudioSystemError.h"
#include "Foundation/DoubleText.h"

#include <QCoreApplication>
#include <algorithm>

namespace pm {

namespace {

// Bounds the fixed arrays in Sources, which keep the lookup on the stack. Channels past the 64th
// are ignored.
constexpr int kMostSources = 64;

// Channel c of frame f is start[c][f * stride[c]]. Entries from count on are uninitialised.
struct Sources {
    const float* start[kMostSources];
    qint64 stride[kMostSources];
    int count = 0;
    qint64 frames = 0;
};

bool interleavedSources(const StreamLayout::Plane& first, Sources& sources)
{
    const qint64 channels = std::min<qint64>(first.channels == 0 ? 1 : first.channels, kMostSources);
    // Not capped like the line above: the stride has to step over all channels of a frame,
    // including those that are ignored.
    const qint64 perFrame = qint64(first.channels == 0 ? 1 : first.channels);
    // Whole frames only: 4100 bytes of stereo make 4100 / 8 = 512 frames, and the last 4 bytes are
    // dropped.
    sources.frames = qint64(first.byteSize) < 4 * perFrame ? 0 : qint64(first.byteSize) / (4 * perFrame);
    for (qint64 c = 0; c < channels; ++c) {
        sources.start[c] = static_cast<const float*>(first.data) + c;
        sources.stride[c] = perFrame;
    }
    sources.count = int(channels);
    return true;
}

bool planarSources(std::span<const StreamLayout::Plane> planes, int channelCount, Sources& sources)
{
    const int count = std::min({channelCount, int(planes.size()), kMostSources});
    sources.frames = qint64(planes[0].byteSize) / 4;
    for (int c = 0; c < count; ++c) {
        // One missing plane among those used voids the whole cycle.
        if (!planes[size_t(c)].data)
            return false;
        // A shorter buffer never lets the copy read past its end.
        sources.frames = std::min(sources.frames, qint64(planes[size_t(c)].byteSize) / 4);
        sources.start[c] = static_cast<const float*>(planes[size_t(c)].data);
        sources.stride[c] = 1;
    }
    sources.count = count;
    return true;
}

bool sourcesOf(std::span<const StreamLayout::Plane> planes, bool interleaved, int channelCount, Sources& sources)
{
    if (planes.empty() || !planes[0].data)
        return false;
    const bool made = interleaved ? interleavedSources(planes[0], sources)
                                  : planarSources(planes, channelCount, sources);
    return made && sources.count > 0 && sources.frames > 0;
}

} // namespace

StreamLayout::StreamLayout(const CaptureStream::Format& format)
{
    // Written as a negation so that a NaN rate is refused as well.
    if (!format.isFloat32 || format.bitsPerSample != 32 || !(format.sampleRate > 0)) {
        // Every stream PipeWire hands us is linear PCM; only its sample layout can be wrong.
        //: First part of an audio failure shown in the recorder's warnings. %1 is a format code such as
        //: 'lpcm', %2 a sample rate such as 48000.0.
        throw AudioSystemError(AudioSystemError::Status::unsupported,
                               QCoreApplication::translate("StreamLayout", "Using a %1 stream at %2 Hz")
                                   .arg(QStringLiteral("'lpcm'"), DoubleText::text(format.sampleRate)));
    }
    m_sampleRate = format.sampleRate;
    m_isInterleaved = !format.isPlanar;
    m_channelCount = format.channels <= 0 ? 1 : format.channels;
}

qint64 StreamLayout::frameCount(std::span<const Plane> planes) const noexcept
{
    Sources sources;
    return sourcesOf(planes, m_isInterleaved, m_channelCount, sources) ? sources.frames : 0;
}

qint64 StreamLayout::makeBuffer(std::span<const Plane> planes, int channels, float* out, qint64 capacity,
                                qint64 firstFrame) const noexcept
{
    Sources sources;
    if (channels <= 0 || !sourcesOf(planes, m_isInterleaved, m_channelCount, sources) || firstFrame < 0)
        return 0;
    // With 512 frames in the buffers, firstFrame 400 and capacity 256, 112 frames are copied. A
    // firstFrame at or past the end copies none.
    const qint64 frames = std::min(capacity, sources.frames - firstFrame);
    if (frames <= 0)
        return 0;
    // Mono from a single source takes the plain copy below. From more than two, only the first two
    // are mixed.
    const bool averaged = channels == 1 && sources.count >= 2;
    for (qint64 frame = 0; frame < frames; ++frame) {
        const qint64 at = firstFrame + frame;
        float* target = out + frame * channels;
        if (averaged) {
            target[0] = (sources.start[0][at * sources.stride[0]] + sources.start[1][at * sources.stride[1]]) * 0.5f;
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            // Output channels beyond the sources repeat the last one: four outputs from two
            // sources take 0, 1, 1, 1.
            const int s = std::min(c, sources.count - 1);
            target[c] = sources.start[s][at * sources.stride[s]];
        }
    }
    return frames;
}

} // namespace pm
