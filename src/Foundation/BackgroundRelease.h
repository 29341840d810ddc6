#pragma once
// Lets go of a large value on a thread of its own: freeing a transcript of millions of segments
// holds the main thread for a fifth of a second. A value still shared elsewhere only loses one
// holder there; the last holder to let go frees it. Once the application object is gone, values
// are let go of where they are given; once the process is ending, they are kept for the system
// to take back with the rest of the process. Any thread.

#include <functional>
#include <utility>

namespace pm::BackgroundRelease {

// Runs the task, which holds what is let go of, on the release thread.
void post(std::function<void()> holder);

template <typename Value>
void release(Value&& value)
{
    post([kept = std::forward<Value>(value)] {});
}

// The process is ending: what waits to be let go of, and whatever is given from now on, is kept
// and never freed, and the exit doesn't wait for a value being freed meanwhile. Freeing a huge
// transcript piece by piece would hold the exit for most of a second; the system takes its
// memory back at once.
void keepUntilExit();

} // namespace pm::BackgroundRelease
