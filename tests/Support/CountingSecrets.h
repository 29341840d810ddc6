#pragma once
// Secrets kept in memory that count how often one is read and how often one is looked for,
// for the checks that a secret is read only where it must be.
// Header-only; any thread.

#include "Models/MemorySecrets.h"

#include <atomic>

namespace pm::test {

class CountingSecrets : public MemorySecrets {
public:
    using MemorySecrets::MemorySecrets;

    std::optional<QString> read(Credential credential) const override
    {
        ++reads;
        return MemorySecrets::read(credential);
    }
    bool exists(Credential credential) const override
    {
        ++lookups;
        return MemorySecrets::exists(credential);
    }

    mutable std::atomic<int> reads{0};
    mutable std::atomic<int> lookups{0};
};

} // namespace pm::test
