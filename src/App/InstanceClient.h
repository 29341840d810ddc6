#pragma once
// A second launch's side of the hand-over: sends its message to the running copy's socket,
// trying again while that copy is still starting, and waits for the answer that it arrived.
// Stateless; blocks its caller (a launch that has nothing else to do).

#include "App/InstanceMessage.h"

#include <QString>
#include <chrono>

namespace pm::InstanceClient {

// The running copy answers from its main thread, which may be busy opening a window for a while.
inline constexpr std::chrono::milliseconds kPatience{10000};
inline constexpr std::chrono::milliseconds kRetryPause{20};

// True once the running copy has answered within `patience`.
bool send(const QString& path, const InstanceMessage& message, std::chrono::milliseconds patience = kPatience);

} // namespace pm::InstanceClient
