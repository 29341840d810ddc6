#pragma once
// Names of the notifications posted inside the program.
// Constants only; any thread.

namespace pm::Notifications {

// Something in the recordings folder may have changed; no payload.
inline constexpr char recordingsDidChange[] = "ParleyminderRecordingsDidChange";

} // namespace pm::Notifications
