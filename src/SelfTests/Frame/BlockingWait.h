#pragma once
// Lets synchronous code on the main thread wait for blocking work done on a worker: the main
// loop turns in short steps meanwhile, so work that the operation hands to the main thread
// still runs. Owns each wait's worker and result until both sides are done with them.
// blocking() on the main thread; the operation on its worker.

#include "Foundation/AppError.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace pm::SelfTest {

namespace detail {

// Runs the work on a worker of its own, whose stop token is the current one there, and waits for
// its end. At the limit the token is stopped and CancellationError thrown without waiting for
// the worker; otherwise the work's exception is rethrown.
void waitForWork(double timeout, std::function<void()> work);

} // namespace detail

inline constexpr int kBlockingStepMilliseconds = 5;

// The operation's value, or its exception rethrown, or CancellationError once the limit (in
// seconds) passes first. The operation runs on another thread with its own stop source
// (Cancellation::current() there); it may go on after a cancel, and its result is then dropped.
template <typename Operation>
auto blocking(double timeout, Operation operation) -> std::invoke_result_t<Operation&>
{
    using Result = std::invoke_result_t<Operation&>;
    if constexpr (std::is_void_v<Result>) {
        detail::waitForWork(timeout, std::move(operation));
    } else {
        // Shared: an abandoned worker still stores its value here when it ends.
        auto slot = std::make_shared<std::optional<Result>>();
        detail::waitForWork(timeout, [slot, operation = std::move(operation)]() mutable {
            slot->emplace(operation());
        });
        return std::move(**slot);
    }
}

} // namespace pm::SelfTest
