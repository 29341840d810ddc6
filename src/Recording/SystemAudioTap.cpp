#include "Recording/SystemAudioTap.h"

#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/AudioObjectQueries.h"
#include "AudioSystem/CoreAudioError.h"
#include "Core/Log.h"
#include "Foundation/UUIDText.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/PipeWire/CaptureStream.h"
#include "Platform/PipeWire/PipeWireConnection.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "Platform/PipeWire/ThreadLoopLock.h"
#include "Recording/StreamLayout.h"

#include <QCoreApplication>
#include <cerrno>
#include <unistd.h>

namespace pm {

namespace {

namespace Keys = PipeWireKeys;

constexpr double kFormatSeconds = 2;
constexpr char kPortChannel[] = "audio.channel";
constexpr char kDescription[] = "Parleyminder System Audio";

//: Shown in the recorder's warnings as the first part of an audio failure.
constexpr char kCreatingTap[] = QT_TRANSLATE_NOOP("SystemAudioTap", "Creating the system audio tap");
//: Shown in the recorder's warnings as the first part of an audio failure.
constexpr char kCreatingDevice[] = QT_TRANSLATE_NOOP("SystemAudioTap", "Creating the system audio capture device");
//: Shown in the recorder's warnings as the first part of an audio failure.
constexpr char kReadingFormat[] = QT_TRANSLATE_NOOP("SystemAudioTap", "Reading the system audio format");

CoreAudioError tapError(OSStatus status, const char* operation)
{
    return CoreAudioError(status, QCoreApplication::translate("SystemAudioTap", operation));
}

bool isPortOf(const GraphPort& port, uint32_t node, const char* direction)
{
    return port.props.value(Keys::kNodeId) == QString::number(node)
        && port.props.value(Keys::kPortDirection) == QLatin1String(direction)
        && port.props.value(Keys::kPortMonitor) != QLatin1String("true");
}

// The tap's channels that an output channel feeds: left to left, right to right, mono to both.
QStringList tapChannelsFor(const QString& channel)
{
    if (channel == QLatin1String("MONO"))
        return {QStringLiteral("FL"), QStringLiteral("FR")};
    if (channel == QLatin1String("FL") || channel == QLatin1String("FR"))
        return {channel};
    return {};
}

} // namespace

SystemAudioTap::Target SystemAudioTap::Target::ofProcesses(const QList<AudioObjectID>& processes,
                                                           const QStringList& bundleIDs)
{
    return {Kind::processes, processes, bundleIDs};
}

SystemAudioTap::Target SystemAudioTap::Target::allExceptSelf()
{
    return {Kind::allExceptSelf, {}, {}};
}

SystemAudioTap::SystemAudioTap(const Target& target, AudioHardware& hardware)
    : m_hardware(hardware)
    , m_kind(target.kind)
    , m_uid(QLatin1String(AudioDevices::kOwnDevicePrefix) + QStringLiteral(".tap.") + UUIDText::text(QUuid::createUuid()))
{
    if (m_kind == Target::Kind::allExceptSelf) {
        m_pids.insert(int32_t(getpid()));
    } else {
        for (const AudioObjectID process : target.processes) {
            try {
                m_pids.insert(hardware.readInt32(process, AudioProperty::processPID));
            } catch (const CoreAudioError&) {
                continue;
            }
        }
    }

    int error = 0;
    m_connection = PipeWireConnection::connect(QStringLiteral("pm-system-audio"), &error);
    if (!m_connection)
        throw tapError(OSStatus(-error), kCreatingTap);
    CaptureStream::Options options;
    options.nodeName = m_uid;
    options.description = QString::fromLatin1(kDescription);
    options.autoconnect = false;
    // Silence while no program plays: the track keeps time, and the format is known at once.
    options.alwaysProcess = true;
    options.channels = 2;
    m_stream = CaptureStream::create(m_connection, options, &error);
    if (!m_stream)
        throw tapError(OSStatus(-error), kCreatingTap);
    if (const int status = m_stream->connect(); status < 0)
        throw tapError(OSStatus(status), kCreatingDevice);
    const std::optional<CaptureStream::Format> format = m_stream->waitForFormat(kFormatSeconds);
    if (!format)
        throw tapError(AudioStatus::kUnspecified, kReadingFormat);
    m_deviceID = m_stream->nodeID();
    m_streamFormat = streamDescription(*format);

    AudioGraph& graph = m_hardware.graph();
    connect(&graph, &AudioGraph::snapshotReplaced, this,
            [this](const GraphSnapshot&, const GraphSnapshot& after) { linkOutputs(after); });
    linkOutputs(graph.snapshot());
}

SystemAudioTap::~SystemAudioTap()
{
    invalidate();
}

void SystemAudioTap::invalidate()
{
    if (m_isInvalidated)
        return;
    m_isInvalidated = true;
    disconnect(&m_hardware.graph(), nullptr, this, nullptr);
    if (m_connection) {
        ThreadLoopLock lock(m_connection->threadLoop());
        m_links.clear();
    }
    m_stream.reset();
    m_connection.reset();
}

void SystemAudioTap::linkOutputs(const GraphSnapshot& graph)
{
    if (m_isInvalidated)
        return;
    QHash<QString, uint32_t> tapPorts;
    for (const GraphPort& port : graph.ports) {
        if (isPortOf(port, m_deviceID, "in"))
            tapPorts.insert(port.props.value(kPortChannel), port.id);
    }
    if (tapPorts.isEmpty())
        return;
    for (const GraphNode& node : graph.nodes) {
        if (!records(graph, node))
            continue;
        for (const GraphPort& port : graph.ports) {
            if (!isPortOf(port, node.id, "out"))
                continue;
            for (const QString& channel : tapChannelsFor(port.props.value(kPortChannel))) {
                if (tapPorts.contains(channel))
                    link(node.id, port.id, tapPorts.value(channel));
            }
        }
    }
}

bool SystemAudioTap::records(const GraphSnapshot& graph, const GraphNode& node) const
{
    if (node.props.value(Keys::kMediaClass) != QLatin1String(Keys::kStreamOutputClass))
        return false;
    const AudioPropertyRead owner =
        AudioObjectQueries::read(graph, node.id, AudioProperty::owningProcessPID, AudioScope::global);
    const int32_t* pid = std::get_if<int32_t>(&owner.value);
    if (m_kind == Target::Kind::allExceptSelf)
        return !pid || !m_pids.contains(*pid);
    return pid && m_pids.contains(*pid);
}

void SystemAudioTap::link(uint32_t outputNode, uint32_t outputPort, uint32_t inputPort)
{
    const std::pair<uint32_t, uint32_t> ports{outputPort, inputPort};
    if (m_linkedPorts.contains(ports))
        return;
    ThreadLoopLock lock(m_connection->threadLoop());
    PipeWire::ProxyPtr proxy = m_connection->createLink(outputNode, outputPort, m_deviceID, inputPort);
    if (!proxy) {
        Log::audio().error(QStringLiteral("Linking port %1 to the system audio tap failed: %2")
                               .arg(outputPort)
                               .arg(QString::fromLocal8Bit(strerror(errno))));
        return;
    }
    m_linkedPorts.insert(ports);
    m_links.push_back(std::move(proxy));
}

} // namespace pm
