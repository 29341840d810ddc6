#pragma once
// Whether a Secret Service (the desktop keyring) runs on the session bus, and whether it has a
// default collection, asked without starting one: a bus that would start a keyring on demand
// may start a locked one that asks for its password. Stateless; any thread (synchronous D-Bus
// exchanges).

#include <optional>

namespace pm::SecretService {

// False also when there is no session bus or it doesn't answer.
bool isRunning();

// Whether the service's "default" alias names a collection it has (the one a save without a
// collection goes to); none when that can't be told (no bus, no service, no answer).
std::optional<bool> hasDefaultCollection();

} // namespace pm::SecretService
