/*
 * Creates a null-sink node that acts as a mono virtual source, over a PipeWire connection with its
 * own loop thread. Once that thread runs, the core and the proxy are touched only under its lock.
 */
#include "OwnVirtualSource.h"

#include "Platform/PipeWire/ThreadLoopLock.h"

#include <pipewire/pipewire.h>

namespace pm::AudioTest {

OwnVirtualSource::OwnVirtualSource(const QString& nodeName)
{
    PipeWire::initialize();
    m_loop.reset(pw_thread_loop_new("test-own-source", nullptr));
    m_context.reset(pw_context_new(pw_thread_loop_get_loop(m_loop.get()), nullptr, 0));
    // Each early return leaves m_proxy empty, which isValid() reports as false.
    if (!m_context || pw_thread_loop_start(m_loop.get()) < 0)
        return;
    ThreadLoopLock lock(m_loop.get());
    m_core.reset(pw_context_connect(m_context.get(), nullptr, 0));
    if (!m_core)
        return;
    const QByteArray name = nodeName.toUtf8();
    // There is no object.linger here, so the node goes away with its connection.
    const spa_dict_item items[] = {
        {"factory.name", "support.null-audio-sink"},
        {"node.name", name.constData()},
        {"node.description", "Made by the test itself"},
        {"media.class", "Audio/Source/Virtual"},
        {"audio.position", "[ MONO ]"},
    };
    const spa_dict props = SPA_DICT_INIT_ARRAY(items);
    m_proxy.reset(static_cast<pw_proxy*>(
        pw_core_create_object(m_core.get(), "adapter", PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, &props, 0)));
}

OwnVirtualSource::~OwnVirtualSource()
{
    if (m_loop) {
        {
            // The inner block frees the lock before the stop, which waits for the loop thread to
            // finish.
            ThreadLoopLock lock(m_loop.get());
            m_proxy.reset();
            m_core.reset();
        }
        pw_thread_loop_stop(m_loop.get());
    }
    m_context.reset();
    m_loop.reset();
}

} // namespace pm::AudioTest
