#include "Activity/PublishingBudget.h"

#include <algorithm>

namespace pm {

PublishingBudget::PublishingBudget(int most, std::chrono::nanoseconds perTurn)
    : m_most(std::max(most, 1))
    , m_perTurn(perTurn)
    , m_entries(m_most)
{
}

void PublishingBudget::took(int published, std::chrono::nanoseconds duration)
{
    if (published <= 0)
        return;
    const double perEntry = double(duration.count()) / published;
    const double fits = perEntry > 0 ? double(m_perTurn.count()) / perEntry : double(m_most);
    // A turn that published less than it was allowed says nothing about the rest of the allowance.
    const double grown = std::min(fits, 2.0 * std::max(published, m_entries / 2));
    m_entries = int(std::clamp(grown, 1.0, double(m_most)));
}

} // namespace pm
