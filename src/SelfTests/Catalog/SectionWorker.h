#pragma once
// One blocking call of a section, run on a thread the section owns with a stop source of its
// own current there (Cancellation::current()), its outcome kept for the main thread. Going
// away it asks the call to stop and joins the thread. Made and read on the main thread; the
// call runs on the worker.

#include "SelfTests/Catalog/CatalogChecks.h"

#include <QString>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace pm {

class SectionWorker {
public:
    explicit SectionWorker(std::function<QString()> call);
    ~SectionWorker();
    SectionWorker(const SectionWorker&) = delete;
    SectionWorker& operator=(const SectionWorker&) = delete;

    // Asks the call to stop, as a cancelled task.
    void cancel();
    bool hasEnded() const;
    // Waits with CatalogChecks::eventually, the main loop turning; whether the call ended.
    bool waitForEnd() const;

    // The call's value; empty until it ended with one.
    QString value() const;
    // The call's outcome: result true with a value, the error it threw, or neither before it ended.
    CatalogChecks::Attempt outcome() const;
    // "success(<value>)", "failure(<error's case>: <description>)" or "running".
    QString written() const;

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_value;
    CatalogChecks::Attempt m_outcome;
    bool m_ended = false;
    std::jthread m_thread;  // last: it starts after the fields it writes exist
};

} // namespace pm
