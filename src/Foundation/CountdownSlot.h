#pragma once
// The one countdown an object keeps at a time, such as a player's progress tick: starting one
// calls off the one pending, and work called off never runs. Owns the pending countdown;
// main thread only.

#include "Foundation/Countdowns.h"

#include <QtGlobal>
#include <functional>

namespace pm {

class CountdownSlot {
public:
    explicit CountdownSlot(Countdowns::Start start) : m_start(std::move(start)) {}
    ~CountdownSlot() { cancel(); }
    CountdownSlot(const CountdownSlot&) = delete;
    CountdownSlot& operator=(const CountdownSlot&) = delete;

    void start(double seconds, std::function<void()> work);
    void cancel();
    bool isPending() const { return static_cast<bool>(m_cancel); }

private:
    Countdowns::Start m_start;
    Countdowns::Cancel m_cancel;
    quint64 m_generation = 0;  // a countdown called off never runs its work
};

} // namespace pm
