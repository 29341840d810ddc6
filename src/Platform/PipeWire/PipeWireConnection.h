#pragma once
// One client connection to PipeWire on a thread loop of its own, for objects that the
// program makes in the graph (capture streams, links): they live exactly as long as the
// connection, so nothing is left behind when the program goes.
// Owns the loop, context and core. Made and destroyed on the main thread; its handles are
// used under its loop lock (ThreadLoopLock), or from the loop's own callbacks.

#include "Platform/PipeWire/PipeWireOwners.h"

#include <QString>
#include <functional>
#include <memory>

struct pw_loop;

namespace pm {

class PipeWireConnection {
public:
    // Connects to the daemon named by the environment; nullptr with the errno in
    // `error` when it can't.
    static std::unique_ptr<PipeWireConnection> connect(const QString& loopName, int* error);
    ~PipeWireConnection();
    PipeWireConnection(const PipeWireConnection&) = delete;
    PipeWireConnection& operator=(const PipeWireConnection&) = delete;

    pw_thread_loop* threadLoop() const { return m_loop.get(); }
    pw_core* core() const { return m_core.get(); }

    // Asks the daemon to link two ports; the link goes with its proxy or with this
    // connection (object.linger=false). Under the loop lock. nullptr with errno when refused.
    PipeWire::ProxyPtr createLink(uint32_t outputNode, uint32_t outputPort, uint32_t inputNode, uint32_t inputPort);

    // Under the loop lock: waits until the condition holds, checked after each signal(), at
    // most `seconds`; the condition's last answer.
    bool waitFor(const std::function<bool()>& condition, double seconds);
    // Wakes waitFor(); from the loop's callbacks.
    void signal();

private:
    PipeWireConnection() = default;

    PipeWire::ThreadLoopPtr m_loop;
    PipeWire::ContextPtr m_context;
    PipeWire::CorePtr m_core;
};

} // namespace pm
