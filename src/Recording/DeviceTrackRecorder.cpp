#include "Recording/DeviceTrackRecorder.h"

#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioSystemError.h"
#include "Core/Log.h"
#include "Recording/IOProcCapture.h"
#include "Recording/SystemAudioTap.h"
#include "Recording/TrackWriter.h"

#include <QCoreApplication>

namespace pm {

DeviceTrackRecorder::DeviceTrackRecorder(std::unique_ptr<TrackWriter> writer, GraphObjectID deviceID,
                                         const StreamLayout& layout, AudioHardware& hardware)
    : DeviceTrackRecorder(std::move(writer), deviceID, layout,
                          [&hardware](GraphObjectID device, const StreamLayout& streamLayout, TrackWriter& trackWriter) {
                              return IOProcCapture::forDevice(device, AudioDevices::uid(device, hardware),
                                                              streamLayout, trackWriter);
                          })
{
}

DeviceTrackRecorder::DeviceTrackRecorder(std::unique_ptr<TrackWriter> writer, SystemAudioTap& tap,
                                         const StreamLayout& layout)
    : DeviceTrackRecorder(std::move(writer), tap.deviceID(), layout,
                          [&tap](GraphObjectID device, const StreamLayout& streamLayout, TrackWriter& trackWriter) {
                              return IOProcCapture::forStream(device, tap.stream(), streamLayout, trackWriter);
                          })
{
}

DeviceTrackRecorder::DeviceTrackRecorder(std::unique_ptr<TrackWriter> writer, GraphObjectID deviceID,
                                         const StreamLayout& layout, Opener open)
    : m_writer(std::move(writer))
    , m_deviceID(deviceID)
    , m_layout(layout)
    , m_open(std::move(open))
{
}

DeviceTrackRecorder::~DeviceTrackRecorder()
{
    // The capture goes before the writer it feeds.
    m_capture.reset();
}

void DeviceTrackRecorder::start()
{
    if (!m_capture)
        m_capture = makeCapture(m_deviceID, m_layout);
}

TrackSummary DeviceTrackRecorder::stop()
{
    m_capture.reset();
    return m_writer->finish();
}

void DeviceTrackRecorder::switchDevice(GraphObjectID deviceID, const CaptureStream::Format& streamFormat)
{
    const StreamLayout layout(streamFormat);
    try {
        replaceCapture(deviceID, layout);
    } catch (const AudioSystemError&) {
        if (!m_capture) {
            // Nothing was running to resume: the old device is tried once more.
            try {
                m_capture = makeCapture(m_deviceID, m_layout);
            } catch (const AudioSystemError&) {
                // Left without a capture; the new device's error is the one reported.
            }
        }
        throw;
    }
    m_deviceID = deviceID;
    m_layout = layout;
}

float DeviceTrackRecorder::takeRecentPeak()
{
    return m_writer->takeRecentPeak();
}

void DeviceTrackRecorder::replaceCapture(GraphObjectID deviceID, const StreamLayout& layout)
{
    // The current capture stays connected, only paused, until the new one runs. PipeWire
    // can leave a stream linked to a device's port without audio when our previous link to
    // that port went just before, so the old stream is resumed, never made again at once.
    if (m_capture)
        m_capture->pause();
    try {
        std::unique_ptr<IOProcCapture> next = makeCapture(deviceID, layout);
        m_capture = std::move(next);
    } catch (const AudioSystemError&) {
        if (m_capture)
            m_capture->resume();
        throw;
    }
}

std::unique_ptr<IOProcCapture> DeviceTrackRecorder::makeCapture(GraphObjectID deviceID, const StreamLayout& layout)
{
    std::unique_ptr<IOProcCapture> capture = m_open(deviceID, layout, *m_writer);
    capture->start();
    // Handled in an event of their own: both may replace the capture, and with it the stream
    // that reports. A report of a stream that is gone by then is dropped.
    CaptureStream* stream = &capture->stream();
    const auto later = [this, stream](std::function<void()> handle) {
        QMetaObject::invokeMethod(
            this,
            [this, stream, handle] {
                if (m_capture && &m_capture->stream() == stream)
                    handle();
            },
            Qt::QueuedConnection);
    };
    disconnect(stream, nullptr, this, nullptr);
    connect(stream, &CaptureStream::formatChanged, this,
            [this, later](const CaptureStream::Format& format) { later([this, format] { followFormat(format); }); });
    connect(stream, &CaptureStream::failed, this,
            [this, later](int, const QString& message) { later([this, message] { streamFailed(message); }); });
    return capture;
}

void DeviceTrackRecorder::followFormat(const CaptureStream::Format& format)
{
    std::optional<StreamLayout> layout;
    try {
        layout.emplace(format);
    } catch (const AudioSystemError&) {
        return;
    }
    if (*layout == m_layout)
        return;
    Log::audio().info(QStringLiteral("Device %1 now delivers %2 ch at %3 Hz (was %4 ch at %5 Hz); the track goes on")
                          .arg(m_deviceID)
                          .arg(layout->channelCount())
                          .arg(layout->sampleRate(), 0, 'f', 6)
                          .arg(m_layout.channelCount())
                          .arg(m_layout.sampleRate(), 0, 'f', 6));
    m_layout = *layout;
    try {
        replaceCapture(m_deviceID, *layout);
    } catch (const AudioSystemError& error) {
        m_capture.reset();
        Q_EMIT captureLost(error.localizedDescription());
    }
}

void DeviceTrackRecorder::streamFailed(const QString& message)
{
    Log::audio().error(QStringLiteral("Capture from device %1 stopped: %2").arg(m_deviceID).arg(message));
    m_capture.reset();
    //: First part of an audio failure shown in the recorder's warnings. %1 is the number of the device.
    const AudioSystemError error(AudioSystemError::Status::notRunning,
                                 QCoreApplication::translate("DeviceTrackRecorder", "Recording from audio device %1")
                                     .arg(m_deviceID));
    Q_EMIT captureLost(error.localizedDescription());
}

} // namespace pm
