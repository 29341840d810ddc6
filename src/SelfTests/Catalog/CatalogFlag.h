#pragma once
// A yes-or-no that a section sets and a fake reads while it answers, from any thread: the
// account checks' purchase, revoked and front flags. False at creation; any thread.

#include <atomic>

namespace pm {

class CatalogFlag {
public:
    void set(bool value = true) { m_isSet.store(value); }
    bool isSet() const { return m_isSet.load(); }

private:
    std::atomic<bool> m_isSet{false};
};

} // namespace pm
