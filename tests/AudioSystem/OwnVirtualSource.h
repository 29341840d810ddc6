#pragma once
// An Audio/Source node that this very process makes through its own PipeWire
// connection; it goes away with the object.
// Main thread of the checks.

#include "Platform/PipeWire/PipeWireOwners.h"

#include <QString>

namespace pm::AudioTest {

class OwnVirtualSource {
public:
    explicit OwnVirtualSource(const QString& nodeName);
    ~OwnVirtualSource();
    bool isValid() const { return bool(m_proxy); }

private:
    PipeWire::ThreadLoopPtr m_loop;
    PipeWire::ContextPtr m_context;
    PipeWire::CorePtr m_core;
    PipeWire::ProxyPtr m_proxy;
};

} // namespace pm::AudioTest
