#include "Platform/PipeWire/PipeWireConnection.h"

#include "Platform/PipeWire/ThreadLoopLock.h"

#include <cerrno>
#include <cmath>
#include <pipewire/pipewire.h>

namespace pm {

std::unique_ptr<PipeWireConnection> PipeWireConnection::connect(const QString& loopName, int* error)
{
    PipeWire::initialize();
    std::unique_ptr<PipeWireConnection> connection(new PipeWireConnection);
    const auto fail = [error] {
        if (error)
            *error = errno ? errno : EIO;
        return std::unique_ptr<PipeWireConnection>();
    };
    errno = 0;
    connection->m_loop.reset(pw_thread_loop_new(loopName.toUtf8().constData(), nullptr));
    if (!connection->m_loop)
        return fail();
    connection->m_context.reset(pw_context_new(pw_thread_loop_get_loop(connection->m_loop.get()), nullptr, 0));
    if (!connection->m_context)
        return fail();
    if (pw_thread_loop_start(connection->m_loop.get()) < 0)
        return fail();
    ThreadLoopLock lock(connection->m_loop.get());
    connection->m_core.reset(pw_context_connect(connection->m_context.get(), nullptr, 0));
    if (!connection->m_core)
        return fail();
    return connection;
}

PipeWireConnection::~PipeWireConnection()
{
    if (m_loop) {
        {
            ThreadLoopLock lock(m_loop.get());
            m_core.reset();
        }
        pw_thread_loop_stop(m_loop.get());
    }
    m_context.reset();
    m_loop.reset();
}

PipeWire::ProxyPtr PipeWireConnection::createLink(uint32_t outputNode, uint32_t outputPort, uint32_t inputNode,
                                                  uint32_t inputPort)
{
    const PipeWire::PropertiesPtr props(pw_properties_new(PW_KEY_OBJECT_LINGER, "false", nullptr));
    pw_properties_setf(props.get(), PW_KEY_LINK_OUTPUT_NODE, "%u", outputNode);
    pw_properties_setf(props.get(), PW_KEY_LINK_OUTPUT_PORT, "%u", outputPort);
    pw_properties_setf(props.get(), PW_KEY_LINK_INPUT_NODE, "%u", inputNode);
    pw_properties_setf(props.get(), PW_KEY_LINK_INPUT_PORT, "%u", inputPort);
    errno = 0;
    auto* proxy = static_cast<pw_proxy*>(pw_core_create_object(m_core.get(), "link-factory", PW_TYPE_INTERFACE_Link,
                                                               PW_VERSION_LINK, &props->dict, 0));
    if (!proxy && !errno)
        errno = EIO;
    return PipeWire::ProxyPtr(proxy);
}

bool PipeWireConnection::waitFor(const std::function<bool()>& condition, double seconds)
{
    timespec deadline{};
    pw_thread_loop_get_time(m_loop.get(), &deadline, int64_t(std::llround(seconds * SPA_NSEC_PER_SEC)));
    while (!condition()) {
        if (pw_thread_loop_timed_wait_full(m_loop.get(), &deadline) != 0)
            return condition();
    }
    return true;
}

void PipeWireConnection::signal()
{
    pw_thread_loop_signal(m_loop.get(), false);
}

} // namespace pm
