#include "Foundation/CountdownSlot.h"

#include <utility>

namespace pm {

void CountdownSlot::start(double seconds, std::function<void()> work)
{
    cancel();
    const quint64 generation = m_generation;
    // The countdown is called off before the slot goes, so it never outlives `this`.
    m_cancel = m_start(seconds, [this, generation, work = std::move(work)] {
        if (generation != m_generation)
            return;
        m_cancel = {};
        work();
    });
}

void CountdownSlot::cancel()
{
    ++m_generation;
    if (m_cancel)
        std::exchange(m_cancel, {})();
}

} // namespace pm
