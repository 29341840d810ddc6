#pragma once
// One connection to PipeWire on its own pw_thread_loop, mirroring the Node, Client,
// Port, Link and "default" Metadata objects into GraphSnapshots.
// Owns the loop, context, core, registry and every bound proxy. Made and destroyed
// on the main thread; its callbacks run on the PipeWire loop and must only copy
// values onwards (never touch models).

#include "Platform/PipeWire/GraphSnapshot.h"

#include <QString>
#include <functional>
#include <memory>

namespace pm {

class PipeWireMirror {
public:
    struct Callbacks {
        // A full snapshot after each burst of changes (merged by a core sync).
        std::function<void(const GraphSnapshot&)> snapshot;
        // The connection broke (the daemon went away); the mirror is dead then.
        std::function<void(const QString& reason)> lost;
    };

    // Connects to the daemon named by the environment; nullptr with the reason in
    // `error` when there is none to connect to.
    static std::unique_ptr<PipeWireMirror> connect(Callbacks callbacks, QString* error);
    ~PipeWireMirror();

    PipeWireMirror(const PipeWireMirror&) = delete;
    PipeWireMirror& operator=(const PipeWireMirror&) = delete;

    struct Impl;

private:
    explicit PipeWireMirror(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace pm
