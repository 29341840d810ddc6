#pragma once
// A function queued to another thread (QMetaObject::invokeMethod(context, handOff(fn), Qt::QueuedConnection))
// with the hand-off made visible to ThreadSanitizer: Qt carries the call across inside its own
// uninstrumented library, so the race-checking tree otherwise takes every queued call for a race.
// Owns the function; made on the posting thread, called on the receiving one, destroyed on either.

#include <type_traits>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define PM_TSAN_RELEASE(address) __tsan_release(address)
#define PM_TSAN_ACQUIRE(address) __tsan_acquire(address)
#else
#define PM_TSAN_RELEASE(address) static_cast<void>(address)
#define PM_TSAN_ACQUIRE(address) static_cast<void>(address)
#endif

namespace pm {

template <typename Function>
class HandOff {
public:
    explicit HandOff(Function function)
        : m_function(std::move(function))
    {
    }

    // Qt moves the function into the call it queues: the last move is the one the receiver
    // sees, and it is released only once it is complete.
    HandOff(HandOff&& other)
        : m_function(std::move(other.m_function))
    {
        PM_TSAN_RELEASE(this);
    }

    // Whichever thread drops the call last destroys it, after what the other did with it.
    ~HandOff() { PM_TSAN_ACQUIRE(this); }

    HandOff(const HandOff&) = delete;
    HandOff& operator=(const HandOff&) = delete;
    HandOff& operator=(HandOff&&) = delete;

    void operator()()
    {
        PM_TSAN_ACQUIRE(this);
        m_function();
        PM_TSAN_RELEASE(this);
    }

private:
    Function m_function;
};

template <typename Function>
HandOff<std::decay_t<Function>> handOff(Function&& function)
{
    return HandOff<std::decay_t<Function>>(std::forward<Function>(function));
}

} // namespace pm
