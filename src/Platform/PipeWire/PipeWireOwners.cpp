/*
 * Forwards each owner's release to its PipeWire call, without null checks because unique_ptr never
 * runs a deleter on null.
 */
#include "Platform/PipeWire/PipeWireOwners.h"

#include <mutex>
#include <pipewire/pipewire.h>

namespace pm::PipeWire {

void initialize()
{
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

void ThreadLoopDeleter::operator()(pw_thread_loop* loop) const
{
    // Stops a running loop and joins its thread, so it must not run from a loop callback.
    pw_thread_loop_destroy(loop);
}

void ContextDeleter::operator()(pw_context* context) const
{
    pw_context_destroy(context);
}

void CoreDeleter::operator()(pw_core* core) const
{
    // This frees the core too, so the pointer is dead afterwards.
    pw_core_disconnect(core);
}

void ProxyDeleter::operator()(pw_proxy* proxy) const
{
    pw_proxy_destroy(proxy);
}

void StreamDeleter::operator()(pw_stream* stream) const
{
    pw_stream_destroy(stream);
}

void PropertiesDeleter::operator()(pw_properties* properties) const
{
    pw_properties_free(properties);
}

} // namespace pm::PipeWire
