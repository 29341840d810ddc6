/*
 * Pairs the lock with its unlock, so early returns and exceptions release it; the loop must
 * outlive the guard.
 */
#include "Platform/PipeWire/ThreadLoopLock.h"

#include <pipewire/thread-loop.h>

namespace pm {

ThreadLoopLock::ThreadLoopLock(pw_thread_loop* loop)
    : m_loop(loop)
{
    pw_thread_loop_lock(m_loop);
}

ThreadLoopLock::~ThreadLoopLock()
{
    pw_thread_loop_unlock(m_loop);
}

} // namespace pm
