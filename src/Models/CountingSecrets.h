#pragma once
// Secrets kept in memory that count how often a secret is read, for the checks that a key is
// read only by the request that sends it; asking whether one exists is no read, and is counted
// apart. Owns its secrets and counters; any thread.

#include "Models/MemorySecrets.h"

#include <atomic>

namespace pm {

class CountingSecrets : public MemorySecrets {
public:
    using MemorySecrets::MemorySecrets;

    std::optional<QString> read(Credential credential) const override;
    bool exists(Credential credential) const override;

    int readCount() const { return m_reads; }
    // How often a secret was looked for without reading it.
    int lookupCount() const { return m_lookups; }

private:
    mutable std::atomic<int> m_reads{0};
    mutable std::atomic<int> m_lookups{0};
};

} // namespace pm
