#pragma once
// Records one track from one source: an input device, or the system-audio tap. Starts
// and stops the capture, follows a new stream format by recreating the capture while the
// track goes on, moves the track to another device, and says when the source stopped
// delivering for good.
// Owns the track's writer and the running capture. Main thread.

#include "AudioSystem/GraphObject.h"
#include "Platform/PipeWire/CaptureStream.h"
#include "Recording/StreamLayout.h"
#include "Recording/TrackSummary.h"

#include <QObject>
#include <functional>
#include <memory>

namespace pm {

class AudioHardware;
class IOProcCapture;
class SystemAudioTap;
class TrackWriter;

class DeviceTrackRecorder : public QObject {
    Q_OBJECT

public:
    // An input device, captured through a stream of its own.
    DeviceTrackRecorder(std::unique_ptr<TrackWriter> writer, GraphObjectID deviceID, const StreamLayout& layout,
                        AudioHardware& hardware);
    // The tap's stream; the tap outlives the recorder's capture (stop() comes first).
    DeviceTrackRecorder(std::unique_ptr<TrackWriter> writer, SystemAudioTap& tap, const StreamLayout& layout);
    ~DeviceTrackRecorder() override;

    // Does nothing while capturing; throws AudioSystemError.
    void start();
    // Stops the capture, then waits for the writer and returns its summary.
    TrackSummary stop();
    // Records from another device into the same track. When the new one can't start, the
    // old one is resumed (when it can be) and the error is thrown.
    void switchDevice(GraphObjectID deviceID, const CaptureStream::Format& streamFormat);

    bool isCapturing() const { return m_capture != nullptr; }
    GraphObjectID deviceID() const { return m_deviceID; }
    float takeRecentPeak();

Q_SIGNALS:
    // The capture stopped for good and no audio reaches the track any more.
    void captureLost(const QString& description);

private:
    using Opener = std::function<std::unique_ptr<IOProcCapture>(GraphObjectID, const StreamLayout&, TrackWriter&)>;

    DeviceTrackRecorder(std::unique_ptr<TrackWriter> writer, GraphObjectID deviceID, const StreamLayout& layout,
                        Opener open);
    // The current capture, when there is one, keeps recording when the new one can't start.
    void replaceCapture(GraphObjectID deviceID, const StreamLayout& layout);
    std::unique_ptr<IOProcCapture> makeCapture(GraphObjectID deviceID, const StreamLayout& layout);
    void followFormat(const CaptureStream::Format& format);
    void streamFailed(const QString& message);

    std::unique_ptr<TrackWriter> m_writer;
    GraphObjectID m_deviceID;
    StreamLayout m_layout;
    Opener m_open;
    std::unique_ptr<IOProcCapture> m_capture;
};

} // namespace pm
