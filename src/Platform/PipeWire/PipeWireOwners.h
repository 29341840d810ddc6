#pragma once
// Owner types for the PipeWire handles: each one is released by exactly one deleter.
// Owns nothing itself; the deleters run on the thread that holds the loop lock (or
// with the loop stopped), like every other call on these handles.

#include <memory>

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_proxy;
struct pw_stream;
struct pw_properties;

namespace pm::PipeWire {

// Makes sure pw_init() ran once in the process.
void initialize();

struct ThreadLoopDeleter {
    void operator()(pw_thread_loop* loop) const;
};
struct ContextDeleter {
    void operator()(pw_context* context) const;
};
struct CoreDeleter {
    void operator()(pw_core* core) const;
};
struct ProxyDeleter {
    void operator()(pw_proxy* proxy) const;
};

struct StreamDeleter {
    void operator()(pw_stream* stream) const;
};
struct PropertiesDeleter {
    void operator()(pw_properties* properties) const;
};

using ThreadLoopPtr = std::unique_ptr<pw_thread_loop, ThreadLoopDeleter>;
using ContextPtr = std::unique_ptr<pw_context, ContextDeleter>;
using CorePtr = std::unique_ptr<pw_core, CoreDeleter>;
using ProxyPtr = std::unique_ptr<pw_proxy, ProxyDeleter>;
using StreamPtr = std::unique_ptr<pw_stream, StreamDeleter>;
// Released to the call that takes them over (pw_stream_new), else freed.
using PropertiesPtr = std::unique_ptr<pw_properties, PropertiesDeleter>;

} // namespace pm::PipeWire
