#pragma once
// The format of an audio stream, in the shape the capture code reads it: rate,
// sample layout and channel count.
// A plain value; any thread.

#include "AudioSystem/AudioCode.h"

#include <cstdint>

namespace pm {

struct AudioStreamBasicDescription {
    static constexpr uint32_t kFormatLinearPCM = AudioCode::of("lpcm");
    static constexpr uint32_t kFlagIsFloat = 1u << 0;
    static constexpr uint32_t kFlagIsPacked = 1u << 3;
    static constexpr uint32_t kFlagIsNonInterleaved = 1u << 5;

    double mSampleRate = 0;
    uint32_t mFormatID = 0;
    uint32_t mFormatFlags = 0;
    uint32_t mBytesPerPacket = 0;
    uint32_t mFramesPerPacket = 0;
    uint32_t mBytesPerFrame = 0;
    uint32_t mChannelsPerFrame = 0;
    uint32_t mBitsPerChannel = 0;
    uint32_t mReserved = 0;

    bool operator==(const AudioStreamBasicDescription&) const = default;
};

} // namespace pm
