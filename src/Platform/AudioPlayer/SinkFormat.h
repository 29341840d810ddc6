#pragma once
// Where and how a player's sound goes: the default output device with its own preferred rate and
// sample encoding, in at most two channels (a file's channels are mixed down to those), and the
// conversion of decoded float audio to that encoding. A plain value; the device is asked for on
// the main thread, the conversion runs on any.

#include <QAudioDevice>
#include <QAudioFormat>
#include <optional>

namespace pm {

struct SinkFormat {
    QAudioDevice device;
    QAudioFormat format;

    bool operator==(const SinkFormat& other) const
    {
        return device.id() == other.device.id() && format == other.format;
    }

    // The default output device as it is now; none without one.
    static std::optional<SinkFormat> current();

    // `frames` frames of interleaved float, as many channels as the format has, written to `out`
    // in the format's encoding (frames times its bytes per frame); out of range values are clipped.
    static void convert(const QAudioFormat& format, const float* samples, qint64 frames, char* out);
};

} // namespace pm
