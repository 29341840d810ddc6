#include "AudioSystem/GraphQueries.h"

#include "AudioSystem/ProcessPaths.h"
#include "Foundation/NumberParsing.h"
#include "Platform/PipeWire/ObjectSerial.h"
#include "Platform/PipeWire/PipeWireKeys.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace pm::GraphQueries {

namespace Keys = PipeWireKeys;

namespace {

constexpr uint32_t kFallbackSampleRate = 48000;

// Process objects are numbered apart from nodes, by their first client's serial:
// PipeWire reuses global ids, never serials, so a new process never takes over the
// number (and cached identity) of one that left.
constexpr GraphObjectID kProcessObjectBit = 0x80000000u;

struct ProcessGroup {
    GraphObjectID id = kNoGraphObject;
    int32_t pid = 0;
    QList<uint32_t> clients;
};

AudioPropertyRead failure(OSStatus status)
{
    return {status, {}};
}

AudioPropertyRead answer(AudioPropertyValue value)
{
    return {AudioStatus::kNoError, std::move(value)};
}

std::optional<int32_t> positiveInteger(const QString& text)
{
    const auto number = NumberParsing::parseInteger(text);
    if (!number || *number <= 0 || *number > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

bool isServerProcess(int32_t pid)
{
    const QString name = QFileInfo(ProcessPaths::executablePath(pid)).fileName();
    return name == QLatin1String(Keys::kServerExecutable) || name == QLatin1String(Keys::kPulseServerExecutable);
}

// The kernel's word (set by the daemon) before the client's own claim, except where a
// PipeWire server relays for other programs (pipewire-pulse connects once for each
// PulseAudio client): the kernel then names the server, and only the claim tells the
// programs apart. The process table is consulted only when the two disagree.
std::optional<int32_t> clientPid(const GraphClient& client)
{
    const auto kernel = positiveInteger(client.props.value(Keys::kSecurityPid));
    const auto claimed = positiveInteger(client.props.value(Keys::kProcessId));
    if (!kernel)
        return claimed;
    if (!claimed || *claimed == *kernel)
        return kernel;
    const bool relayed = client.props.value(Keys::kClientApi) == QLatin1String(Keys::kPulseClientApi)
        || isServerProcess(*kernel);
    return relayed ? claimed : kernel;
}

GraphObjectID processObjectID(const GraphClient& client)
{
    const quint64 number = ObjectSerial::of(client.id, client.props);
    return kProcessObjectBit | GraphObjectID(number & ~kProcessObjectBit);
}

QList<ProcessGroup> processGroups(const GraphSnapshot& graph)
{
    QList<ProcessGroup> groups;
    for (const GraphClient& client : graph.clients) {  // ascending ids
        const auto pid = clientPid(client);
        if (!pid)
            continue;
        auto found = std::find_if(groups.begin(), groups.end(), [&](const ProcessGroup& g) { return g.pid == *pid; });
        if (found == groups.end()) {
            groups.append({processObjectID(client), *pid, {client.id}});
        } else {
            found->id = std::min(found->id, processObjectID(client));
            found->clients.append(client.id);
        }
    }
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return groups;
}

std::optional<ProcessGroup> processGroup(const GraphSnapshot& graph, GraphObjectID object)
{
    for (const ProcessGroup& group : processGroups(graph)) {
        if (group.id == object)
            return group;
    }
    return std::nullopt;
}

QString mediaClass(const GraphNode& node)
{
    return node.props.value(Keys::kMediaClass);
}

bool hasInput(const GraphNode& node)
{
    const QString kind = mediaClass(node);
    return kind.startsWith(Keys::kAudioSourceClass) || kind.startsWith(Keys::kAudioDuplexClass);
}

bool hasOutput(const GraphNode& node)
{
    const QString kind = mediaClass(node);
    return kind.startsWith(Keys::kAudioSinkClass) || kind.startsWith(Keys::kAudioDuplexClass);
}

bool isDevice(const GraphNode& node)
{
    return hasInput(node) || hasOutput(node);
}

// The first non-empty value of the key among the process's clients.
QString clientValue(const GraphSnapshot& graph, const ProcessGroup& group, const char* key)
{
    for (const uint32_t id : group.clients) {
        const QString value = graph.clients.value(id).props.value(key);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

bool isRunningStreamOf(const GraphNode& node, const ProcessGroup& group, const char* streamClass)
{
    if (node.state != GraphNode::State::running || mediaClass(node) != QLatin1String(streamClass))
        return false;
    const auto client = positiveInteger(node.props.value(Keys::kClientId));
    return client && group.clients.contains(static_cast<uint32_t>(*client));
}

bool runsStream(const GraphSnapshot& graph, const ProcessGroup& group, const char* streamClass)
{
    return std::any_of(graph.nodes.cbegin(), graph.nodes.cend(),
                       [&](const GraphNode& node) { return isRunningStreamOf(node, group, streamClass); });
}

// The sources linked into the process's running input streams, one entry per link in
// the links' order (a stereo source shows twice).
QList<GraphObjectID> inputSources(const GraphSnapshot& graph, const ProcessGroup& group)
{
    QList<GraphObjectID> ids;
    for (const GraphLink& link : graph.links) {
        const auto stream = graph.nodes.constFind(link.inputNode);
        const auto source = graph.nodes.constFind(link.outputNode);
        if (stream == graph.nodes.constEnd() || source == graph.nodes.constEnd())
            continue;
        if (isRunningStreamOf(*stream, group, Keys::kStreamInputClass)
            && mediaClass(*source).startsWith(QLatin1String(Keys::kAudioSourceClass)))
            ids.append(source->id);
    }
    return ids;
}

uint32_t transportType(const GraphNode& node)
{
    const QString bus = node.props.value(Keys::kDeviceBus);
    const QString api = node.props.value(Keys::kDeviceApi);
    if (bus == QLatin1String("bluetooth") || api.startsWith(QLatin1String("bluez")))
        return kTransportBluetooth;
    if (bus == QLatin1String("usb"))
        return kTransportUSB;
    if (!bus.isEmpty() || api == QLatin1String("alsa"))
        return kTransportBuiltIn;
    if (mediaClass(node).endsWith(QLatin1String("/Virtual")) || api.isEmpty())
        return kTransportVirtual;
    return 0;
}

uint32_t sampleRate(const GraphSnapshot& graph, const GraphNode& node)
{
    for (const QString& text : {node.props.value(Keys::kAudioRate), graph.core.value(Keys::kDefaultClockRate)}) {
        if (const auto rate = positiveInteger(text))
            return static_cast<uint32_t>(*rate);
    }
    return kFallbackSampleRate;
}

uint32_t channelCount(const GraphSnapshot& graph, const GraphNode& node)
{
    // A source's channels are its capture ports; a sink's are its playback ports. The
    // monitor ports of a sink or duplex node mirror its playback, but a virtual source
    // (a null sink in source clothing) captures through ports marked as monitors.
    const QLatin1String direction(hasInput(node) ? "out" : "in");
    const bool skipMonitors = hasOutput(node);
    uint32_t count = 0;
    for (const GraphPort& port : graph.ports) {
        if (port.props.value(Keys::kNodeId) == QString::number(node.id)
            && port.props.value(Keys::kPortDirection) == direction
            && !(skipMonitors && port.props.value(Keys::kPortMonitor) == QLatin1String("true")))
            ++count;
    }
    if (count == 0)
        count = static_cast<uint32_t>(positiveInteger(node.props.value(Keys::kAudioChannels)).value_or(0));
    return count;
}

AudioStreamBasicDescription streamFormat(const GraphSnapshot& graph, const GraphNode& node)
{
    // PipeWire hands clients 32-bit float, one buffer per channel.
    AudioStreamBasicDescription format;
    format.mSampleRate = sampleRate(graph, node);
    format.mFormatID = AudioStreamBasicDescription::kFormatLinearPCM;
    format.mFormatFlags = AudioStreamBasicDescription::kFlagIsFloat | AudioStreamBasicDescription::kFlagIsPacked
        | AudioStreamBasicDescription::kFlagIsNonInterleaved;
    format.mBytesPerPacket = 4;
    format.mFramesPerPacket = 1;
    format.mBytesPerFrame = 4;
    format.mChannelsPerFrame = channelCount(graph, node);
    format.mBitsPerChannel = 32;
    return format;
}

QString defaultSourceName(const GraphSnapshot& graph)
{
    for (const char* key : {Keys::kDefaultAudioSource, Keys::kConfiguredAudioSource}) {
        const auto json = QJsonDocument::fromJson(graph.defaults.value(key).toUtf8());
        const QString name = json.object().value(QLatin1String("name")).toString();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

AudioPropertyRead readSystem(const GraphSnapshot& graph, AudioProperty property)
{
    switch (property) {
    case AudioProperty::devices: {
        QList<GraphObjectID> ids;
        for (const GraphNode& node : graph.nodes) {
            if (isDevice(node))
                ids.append(node.id);
        }
        return answer(ids);
    }
    case AudioProperty::defaultInputDevice: {
        const QString name = defaultSourceName(graph);
        for (const GraphNode& node : graph.nodes) {
            if (hasInput(node) && !name.isEmpty() && node.props.value(Keys::kNodeName) == name)
                return answer(node.id);
        }
        return answer(kNoGraphObject);
    }
    case AudioProperty::processObjectList: {
        QList<GraphObjectID> ids;
        for (const ProcessGroup& group : processGroups(graph))
            ids.append(group.id);
        return answer(ids);
    }
    default:
        return failure(AudioStatus::kUnknownProperty);
    }
}

AudioPropertyRead readNodeText(const GraphNode& node, const char* key)
{
    if (!node.props.contains(key))
        return failure(AudioStatus::kUnknownProperty);
    return answer(node.props.value(key));
}

AudioPropertyRead readNode(const GraphSnapshot& graph, const GraphNode& node, AudioProperty property,
                           AudioScope scope)
{
    switch (property) {
    case AudioProperty::streams: {
        if (!isDevice(node))
            return failure(AudioStatus::kUnknownProperty);
        const bool has = scope == AudioScope::input ? hasInput(node)
            : scope == AudioScope::output           ? hasOutput(node)
                                                    : true;
        return answer(has ? QList<GraphObjectID>{node.id} : QList<GraphObjectID>{});
    }
    case AudioProperty::deviceUID:
        return readNodeText(node, Keys::kNodeName);
    case AudioProperty::name:
        return readNodeText(node, Keys::kNodeDescription);
    case AudioProperty::transportType:
        return isDevice(node) ? answer(transportType(node)) : failure(AudioStatus::kUnknownProperty);
    case AudioProperty::nominalSampleRate:
        return answer(sampleRate(graph, node));
    case AudioProperty::virtualFormat:
        return isDevice(node) ? answer(streamFormat(graph, node)) : failure(AudioStatus::kUnknownProperty);
    case AudioProperty::owningProcessPID: {
        const auto client = positiveInteger(node.props.value(Keys::kClientId));
        const auto pid = client ? clientPid(graph.clients.value(static_cast<uint32_t>(*client))) : std::nullopt;
        return pid ? answer(*pid) : failure(AudioStatus::kUnknownProperty);
    }
    default:
        return failure(AudioStatus::kUnknownProperty);
    }
}

AudioPropertyRead readProcess(const GraphSnapshot& graph, const ProcessGroup& group, AudioProperty property,
                              AudioScope scope)
{
    switch (property) {
    case AudioProperty::processPID:
        return answer(group.pid);
    case AudioProperty::processBundleID: {
        QString id = clientValue(graph, group, Keys::kApplicationId);
        return answer(id.isEmpty() ? clientValue(graph, group, Keys::kPortalAppId) : id);
    }
    case AudioProperty::name:
        return answer(clientValue(graph, group, Keys::kApplicationName));
    case AudioProperty::processIsRunningInput:
        return answer(uint32_t(runsStream(graph, group, Keys::kStreamInputClass)));
    case AudioProperty::processIsRunningOutput:
        return answer(uint32_t(runsStream(graph, group, Keys::kStreamOutputClass)));
    case AudioProperty::processDevices:
        return scope == AudioScope::input ? answer(inputSources(graph, group)) : failure(AudioStatus::kUnknownProperty);
    default:
        return failure(AudioStatus::kUnknownProperty);
    }
}

} // namespace

AudioPropertyRead read(const GraphSnapshot& graph, GraphObjectID object, AudioProperty property, AudioScope scope)
{
    if (!graph.connected)
        return failure(AudioStatus::kNotRunning);
    if (object == kSystemGraphObject)
        return readSystem(graph, property);
    if (const auto node = graph.nodes.constFind(object); node != graph.nodes.constEnd())
        return readNode(graph, *node, property, scope);
    if (const auto group = processGroup(graph, object))
        return readProcess(graph, *group, property, scope);
    return failure(AudioStatus::kBadObject);
}

bool exists(const GraphSnapshot& graph, GraphObjectID object)
{
    return object == kSystemGraphObject || graph.nodes.contains(object) || processGroup(graph, object);
}

std::optional<GraphObjectID> processObject(const GraphSnapshot& graph, int32_t pid)
{
    for (const ProcessGroup& group : processGroups(graph)) {
        if (group.pid == pid)
            return group.id;
    }
    return std::nullopt;
}

} // namespace pm::GraphQueries
