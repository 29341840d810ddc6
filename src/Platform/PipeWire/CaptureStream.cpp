#include "Platform/PipeWire/CaptureStream.h"

#include "Foundation/HandOff.h"
#include "Platform/PipeWire/PipeWireConnection.h"
#include "Platform/PipeWire/SpaHook.h"
#include "Platform/PipeWire/ThreadLoopLock.h"

#include <QPointer>
#include <cerrno>
#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>
#include <spa/pod/builder.h>
#include <thread>

namespace pm {

namespace {

// More buffers than this in one cycle (channels of a planar stream) are not delivered.
constexpr int kMostPlanes = 64;
// The cycle asked for, about 21 ms at 48 kHz. Unasked, an unlinked node may run with cycles
// of 170 ms, and a cycle's frames would then stray from their host time by more than the
// track writer's tolerance whenever the cycle length changes.
constexpr int kCycleFrames = 1024;
constexpr int kFallbackRate = 48000;

CaptureStream::Format formatOf(const spa_audio_info_raw& info)
{
    CaptureStream::Format format;
    format.sampleRate = info.rate;
    format.channels = int(info.channels);
    format.isPlanar = info.format >= SPA_AUDIO_FORMAT_START_Planar && info.format < SPA_AUDIO_FORMAT_START_Other;
    format.isFloat32 = info.format == SPA_AUDIO_FORMAT_F32P || info.format == SPA_AUDIO_FORMAT_F32
        || info.format == SPA_AUDIO_FORMAT_F32_LE;
    switch (info.format) {
    case SPA_AUDIO_FORMAT_S16P:
    case SPA_AUDIO_FORMAT_S16_LE:
    case SPA_AUDIO_FORMAT_S16_BE:
        format.bitsPerSample = 16;
        break;
    case SPA_AUDIO_FORMAT_S24P:
    case SPA_AUDIO_FORMAT_S24_LE:
    case SPA_AUDIO_FORMAT_S24_BE:
        format.bitsPerSample = 24;
        break;
    case SPA_AUDIO_FORMAT_F64P:
    case SPA_AUDIO_FORMAT_F64_LE:
    case SPA_AUDIO_FORMAT_F64_BE:
        format.bitsPerSample = 64;
        break;
    case SPA_AUDIO_FORMAT_U8P:
    case SPA_AUDIO_FORMAT_U8:
        format.bitsPerSample = 8;
        break;
    default:
        format.bitsPerSample = 32;
        break;
    }
    return format;
}

void setPositions(spa_audio_info_raw& info)
{
    if (info.channels == 1) {
        info.position[0] = SPA_AUDIO_CHANNEL_MONO;
    } else if (info.channels == 2) {
        info.position[0] = SPA_AUDIO_CHANNEL_FL;
        info.position[1] = SPA_AUDIO_CHANNEL_FR;
    } else {
        info.flags |= SPA_AUDIO_FLAG_UNPOSITIONED;
    }
}

} // namespace

struct CaptureStream::Impl {
    QPointer<CaptureStream> owner;
    std::shared_ptr<PipeWireConnection> connection;
    Options options;
    PipeWire::StreamPtr stream;
    SpaHook streamHook;

    // Written on the loop, read under its lock.
    pw_stream_state state = PW_STREAM_STATE_UNCONNECTED;
    QString error;
    std::optional<Format> format;
    bool connected = false;
    bool broken = false;

    // Read by the real-time thread.
    std::atomic<bool> planar{true};
    std::atomic<int> channels{1};
    std::atomic<Receiver*> receiver{nullptr};
    std::atomic<int> inCycle{0};

    ~Impl();
    void process();
    void stateChanged(pw_stream_state newState, const char* message);
    void paramChanged(uint32_t id, const spa_pod* param);
    template <typename Apply>
    void onMainThread(Apply apply);
};

namespace {

using Impl = CaptureStream::Impl;

void onProcess(void* data)
{
    static_cast<Impl*>(data)->process();
}

void onStateChanged(void* data, pw_stream_state /*old*/, pw_stream_state state, const char* error)
{
    static_cast<Impl*>(data)->stateChanged(state, error);
}

void onParamChanged(void* data, uint32_t id, const spa_pod* param)
{
    static_cast<Impl*>(data)->paramChanged(id, param);
}

const pw_stream_events kStreamEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = onStateChanged;
    events.param_changed = onParamChanged;
    events.process = onProcess;
    return events;
}();

std::optional<quint64> hostTimeOf(pw_stream* stream)
{
    pw_time time{};
    if (pw_stream_get_time_n(stream, &time, sizeof time) < 0 || time.now == 0)
        return std::nullopt;
    qint64 delay = 0;
    if (time.rate.denom != 0)
        delay = time.delay * qint64(SPA_NSEC_PER_SEC) * qint64(time.rate.num) / qint64(time.rate.denom);
    return quint64(time.now - delay);
}

} // namespace

CaptureStream::Impl::~Impl()
{
    if (!stream)
        return;
    ThreadLoopLock lock(connection->threadLoop());
    // Disconnecting takes the node off the real-time thread and waits for it, so no cycle
    // runs while the listener goes and the stream is freed.
    pw_stream_disconnect(stream.get());
    streamHook.reset();
    stream.reset();
}

template <typename Apply>
void CaptureStream::Impl::onMainThread(Apply apply)
{
    // Queued on the stream object: a call still waiting when it goes is dropped with it.
    queueCall(owner.data(), [target = owner, apply] {
        if (target)
            apply(*target);
    });
}

void CaptureStream::Impl::process()
{
    pw_buffer* buffer = pw_stream_dequeue_buffer(stream.get());
    if (!buffer)
        return;
    const spa_buffer* spa = buffer->buffer;
    Plane planes[kMostPlanes];
    const int count = int(std::min<uint32_t>(spa->n_datas, kMostPlanes));
    const bool isPlanar = planar.load(std::memory_order_relaxed);
    const quint32 perPlane = isPlanar ? 1 : quint32(channels.load(std::memory_order_relaxed));
    for (int i = 0; i < count; ++i) {
        const spa_data& data = spa->datas[i];
        if (!data.data || !data.chunk) {
            planes[i] = {nullptr, 0, perPlane};
            continue;
        }
        const uint32_t offset = std::min(data.chunk->offset, data.maxsize);
        const uint32_t size = std::min(data.chunk->size, data.maxsize - offset);
        planes[i] = {static_cast<const uint8_t*>(data.data) + offset, size, perPlane};
    }
    const Block block{planes, count, hostTimeOf(stream.get())};
    // Counted before the receiver is read: attach() waits for this count after replacing it.
    inCycle.fetch_add(1);
    if (Receiver* current = receiver.load())
        current->receive(block);
    inCycle.fetch_sub(1);
    pw_stream_queue_buffer(stream.get(), buffer);
}

void CaptureStream::Impl::stateChanged(pw_stream_state newState, const char* message)
{
    state = newState;
    if (newState == PW_STREAM_STATE_ERROR)
        error = QString::fromUtf8(message ? message : "");
    connection->signal();
    const bool broke = newState == PW_STREAM_STATE_ERROR || (newState == PW_STREAM_STATE_UNCONNECTED && connected);
    if (!broke)
        return;
    connected = false;
    broken = true;
    const QString text = newState == PW_STREAM_STATE_ERROR ? error : QStringLiteral("disconnected");
    onMainThread([text](CaptureStream& target) { Q_EMIT target.failed(-EPIPE, text); });
}

void CaptureStream::Impl::paramChanged(uint32_t id, const spa_pod* param)
{
    if (id != SPA_PARAM_Format || !param)
        return;
    uint32_t mediaType = 0;
    uint32_t mediaSubtype = 0;
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_audio
        || mediaSubtype != SPA_MEDIA_SUBTYPE_raw)
        return;
    spa_audio_info_raw info{};
    if (spa_format_audio_raw_parse(param, &info) < 0)
        return;
    const Format negotiated = formatOf(info);
    planar.store(negotiated.isPlanar);
    channels.store(std::max(negotiated.channels, 1));
    format = negotiated;
    connection->signal();
    onMainThread([negotiated](CaptureStream& target) { Q_EMIT target.formatChanged(negotiated); });
}

std::unique_ptr<CaptureStream> CaptureStream::create(std::shared_ptr<PipeWireConnection> connection,
                                                     const Options& options, int* error)
{
    auto impl = std::make_unique<Impl>();
    impl->connection = std::move(connection);
    impl->options = options;
    PipeWire::PropertiesPtr props(pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                    PW_KEY_NODE_DONT_RECONNECT, "true", nullptr));
    pw_properties_set(props.get(), PW_KEY_NODE_NAME, options.nodeName.toUtf8().constData());
    if (!options.description.isEmpty())
        pw_properties_set(props.get(), PW_KEY_NODE_DESCRIPTION, options.description.toUtf8().constData());
    if (!options.target.isEmpty())
        pw_properties_set(props.get(), PW_KEY_TARGET_OBJECT, options.target.toUtf8().constData());
    pw_properties_set(props.get(), PW_KEY_NODE_AUTOCONNECT, options.autoconnect ? "true" : "false");
    pw_properties_setf(props.get(), PW_KEY_NODE_LATENCY, "%d/%d", kCycleFrames,
                       options.sampleRate > 0 ? int(options.sampleRate) : kFallbackRate);
    if (options.alwaysProcess)
        pw_properties_set(props.get(), PW_KEY_NODE_ALWAYS_PROCESS, "true");

    ThreadLoopLock lock(impl->connection->threadLoop());
    errno = 0;
    impl->stream.reset(pw_stream_new(impl->connection->core(), options.nodeName.toUtf8().constData(), props.release()));
    if (!impl->stream) {
        if (error)
            *error = errno ? errno : EIO;
        return nullptr;
    }
    pw_stream_add_listener(impl->stream.get(), impl->streamHook.get(), &kStreamEvents, impl.get());
    return std::unique_ptr<CaptureStream>(new CaptureStream(std::move(impl)));
}

CaptureStream::CaptureStream(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
    m_impl->owner = this;
}

CaptureStream::~CaptureStream()
{
    attach(nullptr);
}

int CaptureStream::connect()
{
    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_F32P;
    info.channels = uint32_t(std::max(m_impl->options.channels, 0));
    info.rate = uint32_t(m_impl->options.sampleRate);
    setPositions(info);
    uint8_t storage[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof storage);
    const spa_pod* params[1] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
    auto flags = pw_stream_flags(PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
    if (m_impl->options.autoconnect)
        flags = pw_stream_flags(flags | PW_STREAM_FLAG_AUTOCONNECT);

    ThreadLoopLock lock(m_impl->connection->threadLoop());
    const int result = pw_stream_connect(m_impl->stream.get(), PW_DIRECTION_INPUT, PW_ID_ANY, flags, params, 1);
    if (result >= 0)
        m_impl->connected = true;
    return std::min(result, 0);
}

int CaptureStream::waitUntilRunning(double seconds)
{
    ThreadLoopLock lock(m_impl->connection->threadLoop());
    Impl& impl = *m_impl;
    impl.connection->waitFor([&] { return impl.state == PW_STREAM_STATE_STREAMING || impl.broken; }, seconds);
    if (impl.broken)
        return -EPIPE;
    return impl.state == PW_STREAM_STATE_STREAMING ? 0 : -ETIMEDOUT;
}

std::optional<CaptureStream::Format> CaptureStream::waitForFormat(double seconds)
{
    ThreadLoopLock lock(m_impl->connection->threadLoop());
    Impl& impl = *m_impl;
    impl.connection->waitFor([&] { return impl.format.has_value() || impl.broken; }, seconds);
    return impl.format;
}

QString CaptureStream::errorMessage() const
{
    ThreadLoopLock lock(m_impl->connection->threadLoop());
    return m_impl->error;
}

std::optional<CaptureStream::Format> CaptureStream::format() const
{
    ThreadLoopLock lock(m_impl->connection->threadLoop());
    return m_impl->format;
}

uint32_t CaptureStream::nodeID() const
{
    ThreadLoopLock lock(m_impl->connection->threadLoop());
    return pw_stream_get_node_id(m_impl->stream.get());
}

void CaptureStream::attach(Receiver* receiver)
{
    m_impl->receiver.store(receiver);
    // A cycle that read the old receiver is still counted here; one that starts now sees
    // the new one. Cycles are short, so the wait is too.
    while (m_impl->inCycle.load() != 0)
        std::this_thread::yield();
}

} // namespace pm
