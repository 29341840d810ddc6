/*
 * Runs the tool lookup on a worker and publishes its outcome on the main thread. refresh() numbers
 * each lookup; an answer is counted off when it arrives, but becomes the state only if its number
 * is still the newest.
 */
#include "Settings/ClaudeCodeStatus.h"

#include "Analysis/ClaudeCode.h"
#include "Foundation/Trimming.h"
#include "Platform/Paths.h"

namespace pm {

ClaudeCodeStatus::ClaudeCodeStatus(Lookup lookup, QObject* parent)
    : QObject(parent)
    , m_lookup(std::move(lookup))
{
}

void ClaudeCodeStatus::refresh(const QString& path)
{
    const quint64 generation = ++m_generation;
    setState(State::checking());
    ++m_running;
    // The worker gets copies of the lookup and the path, so it touches no member.
    m_work.start<State>([lookup = m_lookup, path](const std::stop_token&) { return lookup(path); },
                        [this, generation](State result) {
                            --m_running;
                            // An older, slower lookup (a login shell) must not undo a newer answer.
                            if (generation == m_generation)
                                setState(std::move(result));
                        });
}

ClaudeCodeStatus::State ClaudeCodeStatus::lookup(const QString& path)
{
    ClaudeCode::LookupCache::shared().clear();
    const std::optional<QString> executable = ClaudeCode::locate(path);
    // A Location of only spaces and tabs counts as no custom path.
    if (!executable)
        return State::missing(!Trimming::trimmedOfSpacesAndTabs(path).isEmpty());
    return State::found(Paths::abbreviatingHome(*executable), ClaudeCode::version(*executable));
}

void ClaudeCodeStatus::setState(State state)
{
    // A refresh during a check signals nothing new.
    if (state == m_state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

} // namespace pm
