#pragma once
// Whether a Secret Service (the desktop keyring) runs on the session bus, asked without
// starting one: a bus that would start a keyring on demand may start a locked one that asks
// for its password. Stateless; any thread (one synchronous D-Bus exchange).

namespace pm::SecretService {

// False also when there is no session bus or it doesn't answer.
bool isRunning();

} // namespace pm::SecretService
