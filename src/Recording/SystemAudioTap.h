#pragma once
// Records what other programs play: a capture stream of our own, named with a fresh
// "com.northwick.murmurcastle.tap." uid and never connected by the session manager, linked
// port by port to the playback streams of the chosen programs (PipeWire mixes what meets on
// one port). Playback streams that appear later are linked as the graph shows them; the
// programs keep their own links to their outputs.
// Owns the connection, the stream and the links it made, each until one of its ports goes
// (none outlives the tap: they belong to our client). Main thread.

#include "AudioSystem/GraphObject.h"
#include "Platform/PipeWire/CaptureStream.h"
#include "Platform/PipeWire/PipeWireOwners.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>

namespace pm {

class AudioHardware;
class CaptureStream;
class PipeWireConnection;
struct GraphNode;
struct GraphPort;
struct GraphSnapshot;

class SystemAudioTap : public QObject {
    Q_OBJECT

public:
    // What the tap records: the programs of the call, or every program but this one.
    struct Target {
        enum class Kind { processes, allExceptSelf };
        Kind kind = Kind::allExceptSelf;
        QList<GraphObjectID> processes;   // process objects
        QStringList bundleIDs;

        static Target ofProcesses(const QList<GraphObjectID>& processes, const QStringList& bundleIDs = {});
        static Target allExceptSelf();
        bool operator==(const Target&) const = default;
    };

    // Makes and connects the stream and links what plays now; throws AudioSystemError.
    SystemAudioTap(const Target& target, AudioHardware& hardware);
    ~SystemAudioTap() override;

    // The stream's node: the "device" the system-audio track records.
    GraphObjectID deviceID() const { return m_deviceID; }
    QString uid() const { return m_uid; }
    // The format the stream negotiated.
    CaptureStream::Format streamFormat() const { return m_streamFormat; }
    CaptureStream& stream() const { return *m_stream; }
    // The links the tap holds now: one for each pair of ports it joined that are both still there.
    std::size_t linkCount() const { return m_links.size(); }

    // Removes the links, then the stream; once.
    void invalidate();

private:
    // The serials of a link's output and input ports: a port that goes leaves its id to the
    // next port PipeWire makes, which then still has to be linked.
    using PortSerials = std::pair<quint64, quint64>;

    void linkOutputs(const GraphSnapshot& graph);
    void forgetGoneLinks(const GraphSnapshot& graph);
    bool records(const GraphSnapshot& graph, const GraphNode& node) const;
    void link(uint32_t outputNode, const GraphPort& output, const GraphPort& input);

    AudioHardware& m_hardware;
    Target::Kind m_kind;
    QSet<int32_t> m_pids;
    QString m_uid;
    std::shared_ptr<PipeWireConnection> m_connection;
    std::unique_ptr<CaptureStream> m_stream;
    GraphObjectID m_deviceID = kNoGraphObject;
    CaptureStream::Format m_streamFormat;
    std::map<PortSerials, PipeWire::ProxyPtr> m_links;
    bool m_isInvalidated = false;
};

} // namespace pm
