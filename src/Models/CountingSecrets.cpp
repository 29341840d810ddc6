/*
 * Counts each read or lookup before passing it to MemorySecrets, so one that finds nothing counts
 * too.
 */
#include "Models/CountingSecrets.h"

namespace pm {

std::optional<QString> CountingSecrets::read(Credential credential) const
{
    ++m_reads;
    return MemorySecrets::read(credential);
}

bool CountingSecrets::exists(Credential credential) const
{
    ++m_lookups;
    return MemorySecrets::exists(credential);
}

} // namespace pm
