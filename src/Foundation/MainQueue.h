#pragma once
// Hops onto the main (Qt GUI) thread: queued posts and waits that give up on a cancel.
// Owns nothing; the main thread is the one recorded by markMainThread() in main().
// Any thread.

#include "Foundation/Cancellation.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <type_traits>

namespace pm::MainQueue {

void markMainThread();
bool isMainThread();

// Runs the function on the main thread's next turn of the event loop.
void post(std::function<void()> function);

// Runs the function on the main thread and waits for it. When the token is cancelled
// first, the function never runs and CancellationError is thrown; once it has started,
// the wait lasts until it ends. On the main thread the function runs at once.
void runAndWaitVoid(std::function<void()> function, const std::stop_token& token);

template <typename Function>
auto runAndWait(Function&& function, const std::stop_token& token = Cancellation::current())
{
    using Result = std::invoke_result_t<Function>;
    if constexpr (std::is_void_v<Result>) {
        runAndWaitVoid(std::forward<Function>(function), token);
    } else {
        std::optional<Result> result;
        runAndWaitVoid([&] { result.emplace(function()); }, token);
        return std::move(*result);
    }
}

} // namespace pm::MainQueue
