/*
 * Opens a PipeWire capture stream and links other programs' output ports to it. The constructor
 * settles which process ids count, connects, waits for the format and makes a first linking pass;
 * from then on each replaced graph snapshot runs linkOutputs() again. Every pass drops links whose
 * ports are gone, then adds the missing ones, so repeating it is harmless. Links are created and
 * released under the connection's thread loop lock, and invalidate() takes everything down in the
 * reverse order of its making.
 */
#include "Recording/SystemAudioTap.h"

#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/AudioSystemError.h"
#include "AudioSystem/GraphQueries.h"
#include "Core/Log.h"
#include "Foundation/UUIDText.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/PipeWire/CaptureStream.h"
#include "Platform/PipeWire/ObjectSerial.h"
#include "Platform/PipeWire/PipeWireConnection.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "Platform/PipeWire/ThreadLoopLock.h"

#include <QCoreApplication>
#include <algorithm>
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

// A template because callers pass either a plain int or an AudioSystemError::Status. The operation
// is looked up in the "SystemAudioTap" context, so it should be one of the strings marked above.
template <typename Status>
AudioSystemError tapError(Status status, const char* operation)
{
    return AudioSystemError(status, QCoreApplication::translate("SystemAudioTap", operation));
}

// Monitor ports are left out because they repeat what a node plays or takes in. A port without the
// monitor property counts as an ordinary one.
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
    // A port of any other channel, such as "FC", feeds nothing and stays unlinked.
    return {};
}

} // namespace

SystemAudioTap::Target SystemAudioTap::Target::ofProcesses(const QList<GraphObjectID>& processes,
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
    // The set's meaning depends on the kind: here it holds the one process to leave out, in the
    // other branch those to record. records() reads it accordingly.
    if (m_kind == Target::Kind::allExceptSelf) {
        m_pids.insert(int32_t(getpid()));
    } else {
        const GraphSnapshot graph = hardware.snapshot();
        // Processes are resolved to pids once, here. One that is no longer in the snapshot is
        // skipped without an error.
        for (const GraphObjectID process : target.processes) {
            if (const std::optional<GraphProcess> found = GraphQueries::process(graph, process))
                m_pids.insert(found->pid);
        }
    }

    int error = 0;
    m_connection = PipeWireConnection::connect(QStringLiteral("pm-system-audio"), &error);
    if (!m_connection)
        throw tapError(-error, kCreatingTap);
    CaptureStream::Options options;
    options.nodeName = m_uid;
    options.description = QString::fromLatin1(kDescription);
    // Keeps the session manager from linking the stream to a source of its choice; link() alone
    // decides what feeds it.
    options.autoconnect = false;
    // Silence while no program plays: the track keeps time, and the format is known at once.
    options.alwaysProcess = true;
    // Two channels, to match the FL and FR that tapChannelsFor() gives.
    options.channels = 2;
    m_stream = CaptureStream::create(m_connection, options, &error);
    if (!m_stream)
        throw tapError(-error, kCreatingTap);
    if (const int status = m_stream->connect(); status < 0)
        throw tapError(status, kCreatingDevice);
    // Construction waits here for the format, with a limit of 2 seconds, and fails if none comes.
    const std::optional<CaptureStream::Format> format = m_stream->waitForFormat(kFormatSeconds);
    if (!format)
        throw tapError(AudioSystemError::Status::unspecified, kReadingFormat);
    // Needed before the first linkOutputs(), which finds the tap's own input ports by this node
    // id.
    m_deviceID = m_stream->nodeID();
    m_streamFormat = *format;

    AudioGraph& graph = m_hardware.graph();
    connect(&graph, &AudioGraph::snapshotReplaced, this,
            [this](const GraphSnapshot&, const GraphSnapshot& after) { linkOutputs(after); });
    // Programs that already play are linked now rather than at the next graph change.
    linkOutputs(graph.snapshot());
}

SystemAudioTap::~SystemAudioTap()
{
    invalidate();
}

// Called by the destructor too, so the flag makes a second call do nothing. Afterwards stream()
// must not be used, since it dereferences the pointer reset here.
void SystemAudioTap::invalidate()
{
    if (m_isInvalidated)
        return;
    m_isInvalidated = true;
    disconnect(&m_hardware.graph(), nullptr, this, nullptr);
    if (m_connection) {
        // The proxies belong to the connection, so they go first, under its loop's lock. The
        // braces release the lock before the connection, and the loop with it, may be destroyed.
        ThreadLoopLock lock(m_connection->threadLoop());
        m_links.clear();
    }
    m_stream.reset();
    m_connection.reset();
}

void SystemAudioTap::linkOutputs(const GraphSnapshot& graph)
{
    // A graph that lost the daemon shows no ports; the links stand until it is back.
    if (m_isInvalidated || !graph.connected)
        return;
    forgetGoneLinks(graph);
    QHash<QString, GraphPort> tapPorts;
    for (const GraphPort& port : graph.ports) {
        // Indexed by channel name, so that an output channel finds its input directly.
        if (isPortOf(port, m_deviceID, "in"))
            tapPorts.insert(port.props.value(kPortChannel), port);
    }
    // The tap's own ports may not be in this snapshot yet; a later one brings another pass.
    if (tapPorts.isEmpty())
        return;
    for (const GraphNode& node : graph.nodes) {
        if (!records(graph, node))
            continue;
        for (const GraphPort& port : graph.ports) {
            if (!isPortOf(port, node.id, "out"))
                continue;
            // A "MONO" port gets two links, to FL and FR; an "FL" port gets one.
            for (const QString& channel : tapChannelsFor(port.props.value(kPortChannel))) {
                if (tapPorts.contains(channel))
                    link(node.id, port, tapPorts.value(channel));
            }
        }
    }
}

// A link is gone as soon as either of its two port serials is missing from the snapshot.
void SystemAudioTap::forgetGoneLinks(const GraphSnapshot& graph)
{
    QSet<quint64> present;
    for (const GraphPort& port : graph.ports)
        present.insert(ObjectSerial::of(port.id, port.props));
    const auto gone = [&present](const auto& entry) {
        return !present.contains(entry.first.first) || !present.contains(entry.first.second);
    };
    // Most passes have nothing to drop, and this check spares them the loop's lock.
    if (std::none_of(m_links.cbegin(), m_links.cend(), gone))
        return;
    // The daemon removed those links with their ports; what is left is our proxy.
    ThreadLoopLock lock(m_connection->threadLoop());
    std::erase_if(m_links, gone);
}

// Only playback streams qualify. A stream whose pid can't be found is recorded when all but this
// program is wanted, and left out when certain programs were chosen.
bool SystemAudioTap::records(const GraphSnapshot& graph, const GraphNode& node) const
{
    if (node.props.value(Keys::kMediaClass) != QLatin1String(Keys::kStreamOutputClass))
        return false;
    const std::optional<int32_t> pid = GraphQueries::owningPid(graph, node.id);
    if (m_kind == Target::Kind::allExceptSelf)
        return !pid || !m_pids.contains(*pid);
    return pid && m_pids.contains(*pid);
}

void SystemAudioTap::link(uint32_t outputNode, const GraphPort& output, const GraphPort& input)
{
    const PortSerials ports{ObjectSerial::of(output.id, output.props), ObjectSerial::of(input.id, input.props)};
    // Each pass offers every matching pair again; this keeps a pair from being linked twice.
    if (m_links.contains(ports))
        return;
    // Held to the end of the function, so it covers both making the proxy and storing it.
    ThreadLoopLock lock(m_connection->threadLoop());
    PipeWire::ProxyPtr proxy = m_connection->createLink(outputNode, output.id, m_deviceID, input.id);
    // A failed pair isn't stored, so the next snapshot tries it again. The other ports are still
    // linked.
    if (!proxy) {
        Log::audio().error(QStringLiteral("Linking port %1 to the system audio tap failed: %2")
                               .arg(output.id)
                               .arg(QString::fromLocal8Bit(strerror(errno))));
        return;
    }
    m_links.emplace(ports, std::move(proxy));
}

} // namespace pm
