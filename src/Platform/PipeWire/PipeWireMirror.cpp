#include "Platform/PipeWire/PipeWireMirror.h"

#include "Platform/PipeWire/PipeWireKeys.h"
#include "Platform/PipeWire/PipeWireOwners.h"
#include "Platform/PipeWire/SpaHook.h"
#include "Platform/PipeWire/ThreadLoopLock.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <pipewire/extensions/metadata.h>
#include <pipewire/pipewire.h>
#include <spa/utils/dict.h>
#include <spa/utils/string.h>

namespace pm {

namespace {

GraphProperties copyProperties(const spa_dict* dict)
{
    GraphProperties props;
    if (!dict)
        return props;
    const spa_dict_item* item;
    spa_dict_for_each(item, dict)
    {
        if (item->key && item->value)
            props.insert(QString::fromUtf8(item->key), QString::fromUtf8(item->value));
    }
    return props;
}

GraphNode::State nodeState(pw_node_state state)
{
    switch (state) {
    case PW_NODE_STATE_ERROR:
        return GraphNode::State::error;
    case PW_NODE_STATE_CREATING:
        return GraphNode::State::creating;
    case PW_NODE_STATE_SUSPENDED:
        return GraphNode::State::suspended;
    case PW_NODE_STATE_IDLE:
        return GraphNode::State::idle;
    case PW_NODE_STATE_RUNNING:
        return GraphNode::State::running;
    }
    return GraphNode::State::error;
}

// A snapshot that shares no map with the loop's own state. The loop changes its maps in place
// once nothing else holds them, and Qt reads that count without ordering: a map the main thread
// still read a moment before could be written under it.
GraphSnapshot unsharedCopy(const GraphSnapshot& state)
{
    GraphSnapshot snapshot = state;
    snapshot.core.detach();
    snapshot.defaults.detach();
    const auto detachRecords = [](auto& records) {
        records.detach();
        for (auto& record : records)
            record.props.detach();
    };
    detachRecords(snapshot.nodes);
    detachRecords(snapshot.clients);
    detachRecords(snapshot.ports);
    snapshot.links.detach();
    return snapshot;
}

enum class Kind { node, client, port, link, metadata };

} // namespace

struct PipeWireMirror::Impl {
    struct Bound {
        Impl* owner = nullptr;
        uint32_t id = 0;
        Kind kind = Kind::node;
        PipeWire::ProxyPtr proxy;
        SpaHook objectHook;  // declared after the proxy: removed before the proxy goes
    };

    Callbacks callbacks;
    PipeWire::ThreadLoopPtr loop;
    PipeWire::ContextPtr context;
    PipeWire::CorePtr core;
    SpaHook coreHook;
    PipeWire::ProxyPtr registry;
    SpaHook registryHook;
    std::map<uint32_t, std::unique_ptr<Bound>> bound;
    GraphSnapshot state;
    int pendingSync = -1;
    // A proxy was bound after the pending sync went out: its first info comes after
    // that sync's answer, so the snapshot waits for one more round.
    bool boundSinceSync = false;
    bool lost = false;

    ~Impl();
    void scheduleSync();
    void deliver();
    void addGlobal(uint32_t id, const char* type, const spa_dict* props);
    void removeGlobal(uint32_t id);
    void bind(uint32_t id, Kind kind, const char* type, uint32_t version, const void* events);
};

namespace {

using Impl = PipeWireMirror::Impl;
using Bound = PipeWireMirror::Impl::Bound;

// The record of a bound object, with its properties taken when the info carries them.
template <typename Record, typename Info>
Record& updatedRecord(Bound* bound, QMap<uint32_t, Record> GraphSnapshot::*records, const Info* info,
                      uint64_t propertiesChanged)
{
    Record& record = (bound->owner->state.*records)[bound->id];
    record.id = bound->id;
    if ((info->change_mask & propertiesChanged) && info->props)
        record.props = copyProperties(info->props);
    return record;
}

void onNodeInfo(void* data, const pw_node_info* info)
{
    auto* bound = static_cast<Bound*>(data);
    updatedRecord(bound, &GraphSnapshot::nodes, info, PW_NODE_CHANGE_MASK_PROPS).state = nodeState(info->state);
    bound->owner->scheduleSync();
}

void onClientInfo(void* data, const pw_client_info* info)
{
    auto* bound = static_cast<Bound*>(data);
    updatedRecord(bound, &GraphSnapshot::clients, info, PW_CLIENT_CHANGE_MASK_PROPS);
    bound->owner->scheduleSync();
}

void onPortInfo(void* data, const pw_port_info* info)
{
    auto* bound = static_cast<Bound*>(data);
    updatedRecord(bound, &GraphSnapshot::ports, info, PW_PORT_CHANGE_MASK_PROPS);
    bound->owner->scheduleSync();
}

void onLinkInfo(void* data, const pw_link_info* info)
{
    auto* bound = static_cast<Bound*>(data);
    GraphLink& link = bound->owner->state.links[bound->id];
    link = {bound->id, info->output_node_id, info->output_port_id, info->input_node_id, info->input_port_id};
    bound->owner->scheduleSync();
}

int onMetadataProperty(void* data, uint32_t subject, const char* key, const char* /*type*/, const char* value)
{
    auto* bound = static_cast<Bound*>(data);
    if (subject != PW_ID_CORE)
        return 0;
    GraphProperties& defaults = bound->owner->state.defaults;
    if (!key)
        defaults.clear();
    else if (!value)
        defaults.remove(QString::fromUtf8(key));
    else
        defaults.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    bound->owner->scheduleSync();
    return 0;
}

void onCoreInfo(void* data, const pw_core_info* info)
{
    auto* impl = static_cast<Impl*>(data);
    if ((info->change_mask & PW_CORE_CHANGE_MASK_PROPS) && info->props)
        impl->state.core = copyProperties(info->props);
}

void onCoreDone(void* data, uint32_t id, int seq)
{
    auto* impl = static_cast<Impl*>(data);
    if (id != PW_ID_CORE || seq != impl->pendingSync)
        return;
    impl->pendingSync = -1;
    if (impl->boundSinceSync) {
        impl->boundSinceSync = false;
        impl->scheduleSync();
        return;
    }
    impl->deliver();
}

void onCoreError(void* data, uint32_t id, int /*seq*/, int res, const char* message)
{
    auto* impl = static_cast<Impl*>(data);
    if (id != PW_ID_CORE || res != -EPIPE || impl->lost)
        return;
    impl->lost = true;
    if (impl->callbacks.lost)
        impl->callbacks.lost(QString::fromUtf8(message ? message : strerror(-res)));
}

void onGlobal(void* data, uint32_t id, uint32_t /*permissions*/, const char* type, uint32_t /*version*/,
              const spa_dict* props)
{
    static_cast<Impl*>(data)->addGlobal(id, type, props);
}

void onGlobalRemove(void* data, uint32_t id)
{
    static_cast<Impl*>(data)->removeGlobal(id);
}

// Event tables with every callback we don't name left null.
template <typename Events>
Events events(uint32_t version, const std::function<void(Events&)>& fill)
{
    Events table{};
    table.version = version;
    fill(table);
    return table;
}

const auto kCoreEvents = events<pw_core_events>(PW_VERSION_CORE_EVENTS, [](auto& e) {
    e.info = onCoreInfo;
    e.done = onCoreDone;
    e.error = onCoreError;
});
const auto kRegistryEvents = events<pw_registry_events>(PW_VERSION_REGISTRY_EVENTS, [](auto& e) {
    e.global = onGlobal;
    e.global_remove = onGlobalRemove;
});
const auto kNodeEvents = events<pw_node_events>(PW_VERSION_NODE_EVENTS, [](auto& e) { e.info = onNodeInfo; });
const auto kClientEvents = events<pw_client_events>(PW_VERSION_CLIENT_EVENTS, [](auto& e) { e.info = onClientInfo; });
const auto kPortEvents = events<pw_port_events>(PW_VERSION_PORT_EVENTS, [](auto& e) { e.info = onPortInfo; });
const auto kLinkEvents = events<pw_link_events>(PW_VERSION_LINK_EVENTS, [](auto& e) { e.info = onLinkInfo; });
const auto kMetadataEvents =
    events<pw_metadata_events>(PW_VERSION_METADATA_EVENTS, [](auto& e) { e.property = onMetadataProperty; });

} // namespace

PipeWireMirror::Impl::~Impl()
{
    if (loop) {
        {
            ThreadLoopLock lock(loop.get());
            // Proxies before the core: disconnecting the core would free them under us.
            bound.clear();
            registryHook.reset();
            registry.reset();
            coreHook.reset();
            core.reset();
        }
        pw_thread_loop_stop(loop.get());
    }
    context.reset();
    loop.reset();
}

void PipeWireMirror::Impl::scheduleSync()
{
    if (pendingSync < 0 && core && !lost)
        pendingSync = pw_core_sync(core.get(), PW_ID_CORE, 0);
}

void PipeWireMirror::Impl::deliver()
{
    if (!callbacks.snapshot)
        return;
    GraphSnapshot snapshot = unsharedCopy(state);
    snapshot.connected = true;
    callbacks.snapshot(snapshot);
}

void PipeWireMirror::Impl::addGlobal(uint32_t id, const char* type, const spa_dict* props)
{
    if (spa_streq(type, PW_TYPE_INTERFACE_Node))
        bind(id, Kind::node, type, PW_VERSION_NODE, &kNodeEvents);
    else if (spa_streq(type, PW_TYPE_INTERFACE_Client))
        bind(id, Kind::client, type, PW_VERSION_CLIENT, &kClientEvents);
    else if (spa_streq(type, PW_TYPE_INTERFACE_Port))
        bind(id, Kind::port, type, PW_VERSION_PORT, &kPortEvents);
    else if (spa_streq(type, PW_TYPE_INTERFACE_Link))
        bind(id, Kind::link, type, PW_VERSION_LINK, &kLinkEvents);
    else if (spa_streq(type, PW_TYPE_INTERFACE_Metadata)
             && spa_streq(spa_dict_lookup(props, PipeWireKeys::kMetadataName), PipeWireKeys::kDefaultMetadata))
        bind(id, Kind::metadata, type, PW_VERSION_METADATA, &kMetadataEvents);
}

void PipeWireMirror::Impl::bind(uint32_t id, Kind kind, const char* type, uint32_t version, const void* events)
{
    auto* proxy = static_cast<pw_proxy*>(pw_registry_bind(reinterpret_cast<pw_registry*>(registry.get()), id,
                                                          type, version, 0));
    if (!proxy)
        return;
    auto entry = std::make_unique<Bound>();
    entry->owner = this;
    entry->id = id;
    entry->kind = kind;
    entry->proxy.reset(proxy);
    pw_proxy_add_object_listener(proxy, entry->objectHook.get(), events, entry.get());
    bound[id] = std::move(entry);
    if (pendingSync >= 0)
        boundSinceSync = true;
    else
        scheduleSync();
}

void PipeWireMirror::Impl::removeGlobal(uint32_t id)
{
    const auto found = bound.find(id);
    if (found == bound.end())
        return;
    switch (found->second->kind) {
    case Kind::node:
        state.nodes.remove(id);
        break;
    case Kind::client:
        state.clients.remove(id);
        break;
    case Kind::port:
        state.ports.remove(id);
        break;
    case Kind::link:
        state.links.remove(id);
        break;
    case Kind::metadata:
        state.defaults.clear();
        break;
    }
    bound.erase(found);
    scheduleSync();
}

std::unique_ptr<PipeWireMirror> PipeWireMirror::connect(Callbacks callbacks, QString* error)
{
    PipeWire::initialize();
    auto impl = std::make_unique<Impl>();
    impl->callbacks = std::move(callbacks);
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::unique_ptr<PipeWireMirror>();
    };
    impl->loop.reset(pw_thread_loop_new("pm-audio-graph", nullptr));
    if (!impl->loop)
        return fail(QStringLiteral("the PipeWire loop could not be made (%1)").arg(strerror(errno)));
    impl->context.reset(pw_context_new(pw_thread_loop_get_loop(impl->loop.get()), nullptr, 0));
    if (!impl->context)
        return fail(QStringLiteral("the PipeWire context could not be made (%1)").arg(strerror(errno)));
    if (pw_thread_loop_start(impl->loop.get()) < 0)
        return fail(QStringLiteral("the PipeWire loop could not be started"));

    ThreadLoopLock lock(impl->loop.get());
    impl->core.reset(pw_context_connect(impl->context.get(), nullptr, 0));
    if (!impl->core)
        return fail(QStringLiteral("no PipeWire daemon answers (%1)").arg(strerror(errno)));
    pw_core_add_listener(impl->core.get(), impl->coreHook.get(), &kCoreEvents, impl.get());
    impl->registry.reset(reinterpret_cast<pw_proxy*>(pw_core_get_registry(impl->core.get(), PW_VERSION_REGISTRY, 0)));
    if (!impl->registry)
        return fail(QStringLiteral("the PipeWire registry could not be read"));
    pw_registry_add_listener(reinterpret_cast<pw_registry*>(impl->registry.get()), impl->registryHook.get(),
                             &kRegistryEvents, impl.get());
    // The first snapshot comes once the daemon has answered everything up to here.
    impl->scheduleSync();
    return std::unique_ptr<PipeWireMirror>(new PipeWireMirror(std::move(impl)));
}

PipeWireMirror::PipeWireMirror(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}

PipeWireMirror::~PipeWireMirror() = default;

} // namespace pm
