#pragma once
// Holds the lock of a PipeWire thread loop for its own lifetime.
// Owns the lock, not the loop; any thread except the loop's own callbacks (which
// already run under the lock).

struct pw_thread_loop;

namespace pm {

class ThreadLoopLock {
public:
    explicit ThreadLoopLock(pw_thread_loop* loop);
    ~ThreadLoopLock();
    ThreadLoopLock(const ThreadLoopLock&) = delete;
    ThreadLoopLock& operator=(const ThreadLoopLock&) = delete;

private:
    pw_thread_loop* m_loop;
};

} // namespace pm
