#include "Recording/IOProcCapture.h"

#include "AudioSystem/AudioSystemError.h"
#include "Platform/PipeWire/PipeWireConnection.h"
#include "Recording/TrackWriter.h"

#include <QCoreApplication>

namespace pm {

namespace {

// Frames copied at a time; a longer cycle is handed over in pieces.
constexpr qint64 kChunkFrames = 8192;
// How long a start waits for the session manager to link the stream.
constexpr double kStartSeconds = 5;

AudioSystemError creatingCallback(GraphObjectID deviceID, int error)
{
    //: First part of an audio failure shown in the recorder's warnings. %1 is the number of the device.
    return AudioSystemError(-error,
                            QCoreApplication::translate("IOProcCapture", "Creating the audio callback for device %1")
                                .arg(deviceID));
}

AudioSystemError startingDevice(GraphObjectID deviceID, int status)
{
    //: First part of an audio failure shown in the recorder's warnings. %1 is the number of the device.
    return AudioSystemError(status,
                            QCoreApplication::translate("IOProcCapture", "Starting audio device %1").arg(deviceID));
}

} // namespace

std::unique_ptr<IOProcCapture> IOProcCapture::forDevice(GraphObjectID deviceID, const QString& uid,
                                                        const StreamLayout& layout, TrackWriter& writer)
{
    int error = 0;
    std::shared_ptr<PipeWireConnection> connection = PipeWireConnection::connect(QStringLiteral("pm-capture"), &error);
    if (!connection)
        throw creatingCallback(deviceID, error);
    CaptureStream::Options options;
    options.nodeName = QStringLiteral("parleyminder.capture.%1").arg(deviceID);
    options.description = QStringLiteral("Parleyminder");
    options.target = uid;
    options.channels = layout.channelCount();
    options.sampleRate = layout.sampleRate();
    std::unique_ptr<CaptureStream> stream = CaptureStream::create(connection, options, &error);
    if (!stream)
        throw creatingCallback(deviceID, error);
    CaptureStream& borrowed = *stream;
    return std::unique_ptr<IOProcCapture>(new IOProcCapture(deviceID, std::move(stream), borrowed, layout, writer));
}

std::unique_ptr<IOProcCapture> IOProcCapture::forStream(GraphObjectID deviceID, CaptureStream& stream,
                                                        const StreamLayout& layout, TrackWriter& writer)
{
    return std::unique_ptr<IOProcCapture>(new IOProcCapture(deviceID, nullptr, stream, layout, writer));
}

IOProcCapture::IOProcCapture(GraphObjectID deviceID, std::unique_ptr<CaptureStream> owned, CaptureStream& stream,
                             const StreamLayout& layout, TrackWriter& writer)
    : m_deviceID(deviceID)
    , m_owned(std::move(owned))
    , m_stream(&stream)
    , m_layout(layout)
    , m_writer(writer)
    , m_channels(writer.channels())
    , m_scratch(size_t(kChunkFrames) * size_t(m_channels))
{
}

IOProcCapture::~IOProcCapture()
{
    // Before the scratch space and the stream go: no cycle may still be copying. A paused
    // capture leaves a borrowed stream alone: its successor may deliver from it already.
    pause();
}

void IOProcCapture::start()
{
    resume();
    if (!m_owned)
        return;
    int status = m_owned->connect();
    if (status == 0)
        status = m_owned->waitUntilRunning(kStartSeconds);
    if (status != 0) {
        pause();
        throw startingDevice(m_deviceID, status);
    }
}

void IOProcCapture::pause()
{
    if (!m_delivering)
        return;
    m_stream->attach(nullptr);
    m_delivering = false;
}

void IOProcCapture::resume()
{
    m_stream->attach(this);
    m_delivering = true;
}

void IOProcCapture::receive(const CaptureStream::Block& block) noexcept
{
    const std::span<const CaptureStream::Plane> planes(block.planes, size_t(block.planeCount));
    const int rate = int(m_layout.sampleRate());
    qint64 first = 0;
    while (const qint64 frames = m_layout.makeBuffer(planes, m_channels, m_scratch.data(), kChunkFrames, first)) {
        std::optional<quint64> hostTime;
        if (block.hostTime)
            hostTime = *block.hostTime + quint64(first * 1000000000 / rate);
        m_writer.append({m_scratch.data(), frames, m_channels, rate}, hostTime);
        first += frames;
    }
}

} // namespace pm
