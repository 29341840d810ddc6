/*
 * Holds the writer and the shared suites, and finds the states of live instances by file path.
 * suite() builds a missing instance, whose constructor comes back through current(), writer() and
 * join(). The two maps have a mutex each, taken in the order m_sharedMutex, then m_liveMutex.
 * Stores nest: destroyed in the reverse order of their making, each puts back the one that stood
 * before it.
 */
#include "Platform/UserDefaultsStore.h"

#include "Foundation/SerialQueue.h"
#include "Platform/UserDefaultsState.h"

#include <atomic>

namespace pm {

namespace {

// Which store stands: a pointer to main's, not an owner.
std::atomic<UserDefaultsStore*> standing{nullptr};

} // namespace

UserDefaultsStore::UserDefaultsStore()
    : m_writer(std::make_shared<SerialQueue>(QStringLiteral("Parleyminder.UserDefaults")))
    , m_former(standing.exchange(this))
{
}

UserDefaultsStore::~UserDefaultsStore()
{
    std::map<QString, std::shared_ptr<UserDefaults>> shared;
    std::vector<std::shared_ptr<UserDefaults::State>> live;
    {
        const std::lock_guard sharedLock(m_sharedMutex);
        shared.swap(m_shared);
    }
    {
        const std::lock_guard liveLock(m_liveMutex);
        for (const auto& [file, states] : m_live) {
            for (const std::weak_ptr<UserDefaults::State>& state : states) {
                // The strong pointer keeps the state alive until the write below is done, even if
                // its instance goes meanwhile.
                if (std::shared_ptr<UserDefaults::State> held = state.lock())
                    live.push_back(std::move(held));
            }
        }
    }
    // What every suite holds goes to disk, also the sets of a last turn whose write is still
    // waiting on the main queue; shared suites then go, those held elsewhere stay.
    m_writer->sync([&live] {
        for (const std::shared_ptr<UserDefaults::State>& state : live)
            state->writeIfAsked();
    });
    // Each suite's destructor waits on the writer, so the suites must go before it stops.
    shared.clear();
    standing.store(m_former);
    m_writer->stop();
}

UserDefaultsStore* UserDefaultsStore::current()
{
    return standing.load();
}

std::shared_ptr<UserDefaults> UserDefaultsStore::suite(const QString& name)
{
    // Held while the instance is built, so two threads asking for a new name get the same one.
    const std::lock_guard lock(m_sharedMutex);
    std::shared_ptr<UserDefaults>& instance = m_shared[name];
    if (!instance)
        instance = std::make_shared<UserDefaults>(name);
    return instance;
}

std::vector<std::shared_ptr<UserDefaults>> UserDefaultsStore::sharedSuites() const
{
    std::vector<std::shared_ptr<UserDefaults>> all;
    const std::lock_guard lock(m_sharedMutex);
    for (const auto& [name, instance] : m_shared)
        all.push_back(instance);
    return all;
}

std::vector<std::shared_ptr<UserDefaults::State>>
UserDefaultsStore::join(const QString& filePath, const std::shared_ptr<UserDefaults::State>& state)
{
    std::vector<std::shared_ptr<UserDefaults::State>> others;
    const std::lock_guard lock(m_liveMutex);
    std::vector<std::weak_ptr<UserDefaults::State>>& states = m_live[filePath];
    // States of instances that are gone are dropped here, so reopening a suite many times doesn't
    // lengthen its list.
    std::erase_if(states, [](const std::weak_ptr<UserDefaults::State>& held) { return held.expired(); });
    for (const std::weak_ptr<UserDefaults::State>& held : states) {
        if (std::shared_ptr<UserDefaults::State> other = held.lock())
            others.push_back(std::move(other));
    }
    // Added after the loop, so a state isn't among its own others.
    states.push_back(state);
    return others;
}

} // namespace pm
