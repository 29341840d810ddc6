#pragma once
// A table of states that a group sends in place of the app model's, for the window's state
// mirrors to follow through their source. Owns the table sent last and its change signal;
// main thread.

#include "Foundation/ChangeSignal.h"

#include <utility>

namespace pm {

// `Source`: a mirror's source, `{read, changes}`, such as `TranscriptionStates::Source`.
template <typename Source>
class StatesSubject {
public:
    using Table = decltype(std::declval<Source>().read());

    void send(Table table)
    {
        m_table = std::move(table);
        m_changed.fire();
    }

    Source source() const
    {
        return {[this] { return m_table; }, m_changed.source()};
    }

private:
    Table m_table;
    ChangeSignal m_changed;
};

} // namespace pm
