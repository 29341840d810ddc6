#pragma once
// How GoogleTest prints where a credential came from in failure messages.
// Owns nothing; any thread.

#include "Models/CredentialStore.h"

#include <ostream>

namespace pm {

inline void PrintTo(const CredentialStore::Secret& secret, std::ostream* out)
{
    *out << "{\"" << secret.value.toStdString() << "\", "
         << (secret.source == CredentialStore::Source::settings ? "settings" : "environment") << "}";
}

} // namespace pm
