#pragma once
// Feeds one track writer from one capture stream: a stream of its own connected to an
// input device, or the system-audio tap's stream. Each cycle's buffers are copied into
// frames with the track's channel count and appended to the writer.
// Owns its stream (or borrows the tap's) and the copy's scratch space. Made, started and
// destroyed on the main thread; the copy runs on PipeWire's real-time thread.

#include "AudioSystem/GraphObject.h"
#include "Platform/PipeWire/CaptureStream.h"
#include "Recording/StreamLayout.h"

#include <memory>
#include <vector>

namespace pm {

class TrackWriter;

class IOProcCapture : private CaptureStream::Receiver {
public:
    // A stream of its own to the device (its node name is the uid). Throws AudioSystemError
    // "Creating the audio callback for device <id>".
    static std::unique_ptr<IOProcCapture> forDevice(GraphObjectID deviceID, const QString& uid,
                                                    const StreamLayout& layout, TrackWriter& writer);
    // The stream of the system-audio tap, which outlives this capture.
    static std::unique_ptr<IOProcCapture> forStream(GraphObjectID deviceID, CaptureStream& stream,
                                                    const StreamLayout& layout, TrackWriter& writer);
    ~IOProcCapture() override;
    IOProcCapture(const IOProcCapture&) = delete;
    IOProcCapture& operator=(const IOProcCapture&) = delete;

    // Starts delivery; for a stream of its own, connects it and waits until it runs.
    // Throws AudioSystemError "Starting audio device <id>".
    void start();
    // Stops delivery and returns once no cycle copies any more; a stream of its own stays
    // connected, so that resume() goes on at once.
    void pause();
    void resume();
    CaptureStream& stream() const { return *m_stream; }

private:
    IOProcCapture(GraphObjectID deviceID, std::unique_ptr<CaptureStream> owned, CaptureStream& stream,
                  const StreamLayout& layout, TrackWriter& writer);
    void receive(const CaptureStream::Block& block) noexcept override;

    GraphObjectID m_deviceID;
    std::unique_ptr<CaptureStream> m_owned;
    CaptureStream* m_stream;
    StreamLayout m_layout;
    TrackWriter& m_writer;
    bool m_delivering = false;
    int m_channels;
    std::vector<float> m_scratch;
};

} // namespace pm
