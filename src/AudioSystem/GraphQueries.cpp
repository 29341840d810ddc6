/*
 * Answers typed questions from the property tables of one graph snapshot. Questions about a single
 * node look it up through nodeOf, which finds nothing in an unconnected graph, and then judge it
 * by its media class and properties. Questions about processes go through processGroups, which
 * gathers the clients by pid and remembers its last two results per thread, so repeated questions
 * about one snapshot don't group the clients again. Streams and links are then matched to a
 * process through the client ids in its group.
 */
#include "AudioSystem/GraphQueries.h"

#include "AudioSystem/ProcessPaths.h"
#include "Foundation/NumberParsing.h"
#include "Platform/PipeWire/ObjectSerial.h"
#include "Platform/PipeWire/PipeWireKeys.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <optional>

namespace pm::GraphQueries {

namespace Keys = PipeWireKeys;

namespace {

// Used when neither the node nor the core names a usable rate, so a format's rate is never 0.
constexpr uint32_t kFallbackSampleRate = 48000;

// Process objects are numbered apart from nodes, by their first client's serial:
// PipeWire reuses global ids, never serials, so a new process never takes over the
// number (and cached identity) of one that left.
constexpr GraphObjectID kProcessObjectBit = 0x80000000u;

// One program's clients. The id is the lowest of their process object numbers, and the clients
// stand in ascending id order, which decides whose property clientValue takes first.
struct ProcessGroup {
    GraphObjectID id = kNoGraphObject;
    int32_t pid = 0;
    QList<uint32_t> clients;
};

// Zero, negative, oversized and non-numeric texts all count as absent, so the callers' casts to
// uint32_t lose nothing.
std::optional<int32_t> positiveInteger(const QString& text)
{
    const auto number = NumberParsing::parseInteger(text);
    if (!number || *number <= 0 || *number > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

// Looks at the running system, not the snapshot: a pid that no longer runs a server's executable
// isn't recognised.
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
    // Without a claim, or with one that agrees, there is nothing to decide and the process table
    // stays unread.
    if (!claimed || *claimed == *kernel)
        return kernel;
    // The client's own api is tested first, which spares the process lookup for clients that name
    // it. With kernel pid 900 and claimed pid 1200, a relayed client belongs to 1200 and a direct
    // one to 900.
    const bool relayed = client.props.value(Keys::kClientApi) == QLatin1String(Keys::kPulseClientApi)
        || isServerProcess(*kernel);
    return relayed ? claimed : kernel;
}

// Keeps the low 31 bits of the serial and sets the top bit: serial 57 becomes 0x80000039. The bit
// keeps a process number apart from the system's 1 and from node ids below it.
GraphObjectID processObjectID(const GraphClient& client)
{
    const quint64 number = ObjectSerial::of(client.id, client.props);
    return kProcessObjectBit | GraphObjectID(number & ~kProcessObjectBit);
}

QList<ProcessGroup> groupsOf(const GraphSnapshot& graph)
{
    QList<ProcessGroup> groups;
    for (const GraphClient& client : graph.clients) {  // ascending ids
        const auto pid = clientPid(client);
        // A client with no usable pid belongs to no process and is left out.
        if (!pid)
            continue;
        auto found = std::find_if(groups.begin(), groups.end(), [&](const ProcessGroup& g) { return g.pid == *pid; });
        if (found == groups.end()) {
            groups.append({processObjectID(client), *pid, {client.id}});
        } else {
            // Ascending ids don't mean ascending serials, because ids are reused. If client 40 has
            // serial 90 and client 52 has serial 61, the group must end up numbered by 61.
            found->id = std::min(found->id, processObjectID(client));
            found->clients.append(client.id);
        }
    }
    // The groups were made in client id order; sorting gives processes() the order by object id
    // that it promises.
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return groups;
}

// The groups of the last two client tables asked about on this thread: every listener asks of
// the same two snapshots, before and after a change. A table is known by its shared data, held
// here so that a change to it is made in a copy of its own.
struct GroupsOfClients {
    QMap<uint32_t, GraphClient> clients;
    QList<ProcessGroup> groups;
};

// Returns a copy of the list, so a later question that replaces the remembered entry doesn't
// disturb a caller still looping over this one. The entries are thread_local and need no lock.
QList<ProcessGroup> processGroups(const GraphSnapshot& graph)
{
    thread_local std::array<std::optional<GroupsOfClients>, 2> known;
    thread_local size_t older = 0;
    for (const std::optional<GroupsOfClients>& entry : known) {
        // Compares the shared data, not the contents: a table built separately with equal clients
        // is grouped afresh.
        if (entry && entry->clients.isSharedWith(graph.clients))
            return entry->groups;
    }
    // The slots are replaced in turn, and a hit doesn't change the turn. After tables A, B and A
    // again, a new table C takes A's slot and B stays.
    std::optional<GroupsOfClients>& replaced = known[older];
    older = 1 - older;
    // Copying the client table shares its data, which is what lets isSharedWith recognise it next
    // time.
    replaced = GroupsOfClients{graph.clients, groupsOf(graph)};
    return replaced->groups;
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

// Tests a prefix, so a class such as Audio/Source/Virtual counts as a source too. A duplex node
// passes both this test and hasOutput.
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

// The stream must be running, be of exactly the given class and be made by one of the group's
// clients. A node without a usable client id belongs to no process.
bool isRunningStreamOf(const GraphNode& node, const ProcessGroup& group, const char* streamClass)
{
    if (node.state != GraphNode::State::running || mediaClass(node) != QLatin1String(streamClass))
        return false;
    const auto client = positiveInteger(node.props.value(Keys::kClientId));
    return client && group.clients.contains(static_cast<uint32_t>(*client));
}

// One running stream is enough; idle or suspended streams don't count.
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
        // A link can name a node that the snapshot doesn't hold; such a link is skipped.
        if (stream == graph.nodes.constEnd() || source == graph.nodes.constEnd())
            continue;
        // Only nodes of a source class are listed, so a stream that records a sink's monitor or a
        // duplex node adds no entry for it.
        if (isRunningStreamOf(*stream, group, Keys::kStreamInputClass)
            && mediaClass(*source).startsWith(QLatin1String(Keys::kAudioSourceClass)))
            ids.append(source->id);
    }
    return ids;
}

// The order of the tests matters. USB must come before the built-in case, which accepts any other
// named bus: "pci" gives builtIn, and so does "alsa" without a bus. With neither bus nor api the
// node is virtual; an unfamiliar api without a bus stays unknown.
AudioDevice::Transport transportOf(const GraphNode& node)
{
    const QString bus = node.props.value(Keys::kDeviceBus);
    const QString api = node.props.value(Keys::kDeviceApi);
    if (bus == QLatin1String("bluetooth") || api.startsWith(QLatin1String("bluez")))
        return AudioDevice::Transport::bluetooth;
    if (bus == QLatin1String("usb"))
        return AudioDevice::Transport::usb;
    if (!bus.isEmpty() || api == QLatin1String("alsa"))
        return AudioDevice::Transport::builtIn;
    if (mediaClass(node).endsWith(QLatin1String("/Virtual")) || api.isEmpty())
        return AudioDevice::Transport::virtualDevice;
    return AudioDevice::Transport::unknown;
}

// The node's own rate wins over the core's default clock rate. A node rate of "0" is passed over,
// so with a clock of 44100 the answer is 44100.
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
    // A duplex node with two capture ports and two monitor ports, all "out", must count 2. A
    // source without playback keeps its monitor ports in the count, or a virtual one would come
    // out as 0.
    const bool skipMonitors = hasOutput(node);
    uint32_t count = 0;
    for (const GraphPort& port : graph.ports) {
        if (port.props.value(Keys::kNodeId) == QString::number(node.id)
            && port.props.value(Keys::kPortDirection) == direction
            && !(skipMonitors && port.props.value(Keys::kPortMonitor) == QLatin1String("true")))
            ++count;
    }
    // With no matching ports in the snapshot, the node's declared channel count stands in, or 0
    // when it has none.
    if (count == 0)
        count = static_cast<uint32_t>(positiveInteger(node.props.value(Keys::kAudioChannels)).value_or(0));
    return count;
}

// The metadata values are JSON objects with a "name" member. A missing or malformed value yields
// an empty name, and the next key is tried: first the default in use, then the configured one.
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

// The node of a connected graph.
const GraphNode* nodeOf(const GraphSnapshot& graph, GraphObjectID id)
{
    if (!graph.connected)
        return nullptr;
    // The pointer leads into the snapshot's own table, so it holds only while that snapshot lives
    // unchanged.
    const auto node = graph.nodes.constFind(id);
    return node == graph.nodes.constEnd() ? nullptr : &*node;
}

std::optional<QString> text(const GraphSnapshot& graph, GraphObjectID id, const char* key)
{
    const GraphNode* node = nodeOf(graph, id);
    // Tells an absent property, which gives nothing, from one that is present but empty, which
    // gives "".
    if (!node || !node->props.contains(key))
        return std::nullopt;
    return node->props.value(key);
}

GraphProcess processOf(const GraphSnapshot& graph, const ProcessGroup& group)
{
    GraphProcess process;
    process.id = group.id;
    process.pid = group.pid;
    process.bundleID = clientValue(graph, group, Keys::kApplicationId);
    // The portal's id counts only when no client has an application id, so an application id on a
    // later client still beats a portal id on the first.
    if (process.bundleID.isEmpty())
        process.bundleID = clientValue(graph, group, Keys::kPortalAppId);
    process.name = clientValue(graph, group, Keys::kApplicationName);
    process.isRunningInput = runsStream(graph, group, Keys::kStreamInputClass);
    process.isRunningOutput = runsStream(graph, group, Keys::kStreamOutputClass);
    process.inputSources = inputSources(graph, group);
    return process;
}

} // namespace

QList<GraphObjectID> devices(const GraphSnapshot& graph)
{
    QList<GraphObjectID> ids;
    if (!graph.connected)
        return ids;
    for (const GraphNode& node : graph.nodes) {
        if (isDevice(node))
            ids.append(node.id);
    }
    return ids;
}

bool hasInput(const GraphSnapshot& graph, GraphObjectID node)
{
    const GraphNode* found = nodeOf(graph, node);
    return found && hasInput(*found);
}

std::optional<QString> uid(const GraphSnapshot& graph, GraphObjectID node)
{
    return text(graph, node, Keys::kNodeName);
}

std::optional<QString> name(const GraphSnapshot& graph, GraphObjectID node)
{
    return text(graph, node, Keys::kNodeDescription);
}

AudioDevice::Transport transport(const GraphSnapshot& graph, GraphObjectID node)
{
    const GraphNode* found = nodeOf(graph, node);
    // Streams are nodes too; without the device test, one that has no bus or api would pass for a
    // virtual device.
    return found && isDevice(*found) ? transportOf(*found) : AudioDevice::Transport::unknown;
}

std::optional<int32_t> owningPid(const GraphSnapshot& graph, GraphObjectID node)
{
    const GraphNode* found = nodeOf(graph, node);
    const auto client = found ? positiveInteger(found->props.value(Keys::kClientId)) : std::nullopt;
    // A client id missing from the table gives an empty client, which has no pid.
    return client ? clientPid(graph.clients.value(static_cast<uint32_t>(*client))) : std::nullopt;
}

std::optional<GraphObjectID> defaultInput(const GraphSnapshot& graph)
{
    if (!graph.connected)
        return std::nullopt;
    const QString named = defaultSourceName(graph);
    if (named.isEmpty())
        return std::nullopt;
    for (const GraphNode& node : graph.nodes) {
        // The name must belong to a node that can record. If that node is gone the answer is
        // nothing, with no second try at the configured name.
        if (hasInput(node) && node.props.value(Keys::kNodeName) == named)
            return node.id;
    }
    return std::nullopt;
}

// The channel count can be 0, when the node shows neither ports nor a declared count.
std::optional<CaptureStream::Format> inputFormat(const GraphSnapshot& graph, GraphObjectID node)
{
    const GraphNode* found = nodeOf(graph, node);
    if (!found || !hasInput(*found))
        return std::nullopt;
    // PipeWire hands clients 32-bit float, one buffer per channel.
    return CaptureStream::Format{.isFloat32 = true,
                                 .isPlanar = true,
                                 .bitsPerSample = 32,
                                 .sampleRate = double(sampleRate(graph, *found)),
                                 .channels = int(channelCount(graph, *found))};
}

QList<GraphProcess> processes(const GraphSnapshot& graph)
{
    QList<GraphProcess> found;
    if (!graph.connected)
        return found;
    for (const ProcessGroup& group : processGroups(graph))
        found.append(processOf(graph, group));
    return found;
}

std::optional<GraphProcess> process(const GraphSnapshot& graph, GraphObjectID object)
{
    if (!graph.connected)
        return std::nullopt;
    const std::optional<ProcessGroup> group = processGroup(graph, object);
    return group ? std::optional(processOf(graph, *group)) : std::nullopt;
}

bool exists(const GraphSnapshot& graph, GraphObjectID object)
{
    // Process numbers carry the top bit, so the tests don't compete for one number; trying the
    // nodes first spares the grouping when a node matches.
    return object == kSystemGraphObject || graph.nodes.contains(object) || processGroup(graph, object);
}

// A pid has one group at most, so the first match is the answer.
std::optional<GraphObjectID> processObject(const GraphSnapshot& graph, int32_t pid)
{
    for (const ProcessGroup& group : processGroups(graph)) {
        if (group.pid == pid)
            return group.id;
    }
    return std::nullopt;
}

} // namespace pm::GraphQueries
