#pragma once
// A function queued to the thread of a context object (queueCall), with the hand-off made visible
// to ThreadSanitizer: Qt carries the call across inside its own uninstrumented library, so the
// race-checking tree otherwise takes every queued call for a race.
// Owns the function; made on the posting thread, called on the receiving one, destroyed on either.
// Also what lets a background thread free values shared with Qt's objects (letGoUnseen).

#include <QMetaObject>
#include <QObject>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#define PM_TSAN_RELEASE(address) __tsan_release(address)
#define PM_TSAN_ACQUIRE(address) __tsan_acquire(address)
#define PM_TSAN_IGNORE_BEGIN() __tsan_ignore_thread_begin()
#define PM_TSAN_IGNORE_END() __tsan_ignore_thread_end()
#else
#define PM_TSAN_RELEASE(address) static_cast<void>(address)
#define PM_TSAN_ACQUIRE(address) static_cast<void>(address)
#define PM_TSAN_IGNORE_BEGIN() static_cast<void>(0)
#define PM_TSAN_IGNORE_END() static_cast<void>(0)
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

// Runs the function on the context's thread, as a queued QMetaObject::invokeMethod does. What Qt
// itself does on this thread to queue it (its event, its list of posted events) is kept from the
// sanitizer: Qt guards it with its own locks, which the sanitizer can't see.
template <typename Function>
void queueCall(QObject* context, Function&& function)
{
    HandOff<std::decay_t<Function>> call(std::forward<Function>(function));
    PM_TSAN_IGNORE_BEGIN();
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
    PM_TSAN_IGNORE_END();
}

// Lets go of what `held` holds, on the calling thread, unseen by the race checker: the main
// thread's widgets may share it and let go of their share inside Qt's uninstrumented code, where
// the checker can't see the count that orders the two frees.
template <typename Held>
void letGoUnseen(Held& held)
{
    PM_TSAN_IGNORE_BEGIN();
    held = Held();
    PM_TSAN_IGNORE_END();
}

} // namespace pm
