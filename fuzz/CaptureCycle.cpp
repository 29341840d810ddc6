// One capture cycle's buffers as another process hands them over: whatever their sizes and
// memory, the layout copies no more frames than each buffer it reads holds, nothing from a
// buffer without memory, and its pieces add up to the cycle.
// Input: byte 0 the layout (bit 0 interleaved, bits 1-3 channels - 1), byte 1 the track's
// channels (1 or 2), byte 2 the buffer count (1-8); then per buffer one byte (0: no memory)
// giving its share of the remaining bytes.

#include "FuzzCheck.h"
#include "Recording/StreamLayout.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr qint64 kCapacity = 256;

pm::CaptureStream::Format describe(bool interleaved, uint32_t channels)
{
    return {.isFloat32 = true,
            .isPlanar = !interleaved,
            .bitsPerSample = 32,
            .sampleRate = 48000,
            .channels = int(channels)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using pm::fuzz::check;
    if (size < 3)
        return 0;
    const bool interleaved = data[0] & 1;
    const uint32_t channels = 1 + ((data[0] >> 1) & 7);
    const int trackChannels = 1 + (data[1] & 1);
    const int bufferCount = 1 + (data[2] & 7);
    if (size < size_t(3 + bufferCount))
        return 0;
    const uint8_t* shares = data + 3;
    const size_t rest = size - 3 - size_t(bufferCount);
    // Each buffer gets its own copy, so that nothing outside it is readable by accident.
    std::vector<std::vector<float>> storage;
    std::vector<pm::StreamLayout::Plane> planes;
    size_t offset = 0;
    for (int i = 0; i < bufferCount; ++i) {
        const size_t bytes = std::min(rest - offset, rest * shares[i] / 255);
        std::vector<float> samples((bytes + 3) / 4);
        if (bytes > 0)
            std::memcpy(samples.data(), data + 3 + bufferCount + offset, bytes);
        offset += bytes;
        storage.push_back(std::move(samples));
        planes.push_back({shares[i] == 0 ? nullptr : storage.back().data(), uint32_t(bytes),
                          interleaved ? channels : 1});
    }
    const pm::StreamLayout layout(describe(interleaved, channels));
    std::vector<float> out(size_t(kCapacity * trackChannels));
    const qint64 frames = layout.frameCount(planes);
    qint64 copied = 0;
    while (const qint64 piece = layout.makeBuffer(planes, trackChannels, out.data(), kCapacity, copied)) {
        check(piece <= kCapacity, "a piece fits the space given");
        copied += piece;
    }
    check(copied == frames, "the pieces add up to the cycle's frames");
    const int read = interleaved ? 1 : std::min(int(channels), bufferCount);
    for (int i = 0; i < read && frames > 0; ++i) {
        check(planes[size_t(i)].data, "a buffer without memory delivers nothing");
        check(frames * qint64(planes[size_t(i)].channels) * 4 <= qint64(planes[size_t(i)].byteSize),
              "no frame beyond a buffer that is read");
    }
    return 0;
}
