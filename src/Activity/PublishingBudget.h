#pragma once
// How many waiting entries the next turn of the main loop publishes: sized from what the last
// turns cost, so that one turn stays within a time budget however slow the observers are.
// Main thread.

#include <chrono>

namespace pm {

class PublishingBudget {
public:
    // At most `most` entries a turn; the size grows at most twofold a turn, so that one cheap
    // turn can't promise a large slice.
    PublishingBudget(int most, std::chrono::nanoseconds perTurn);

    int entries() const { return m_entries; }
    // What a turn that published `published` entries took.
    void took(int published, std::chrono::nanoseconds duration);

private:
    const int m_most;
    const std::chrono::nanoseconds m_perTurn;
    int m_entries;
};

} // namespace pm
