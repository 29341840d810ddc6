#pragma once
// How the job states' tables change: an entry put in place or removed, and the entries moved
// to their recordings' new keys with a done state's file following them. Main thread.

#include "Library/MovedPaths.h"

#include <QHash>
#include <QList>
#include <optional>

namespace pm::StateTables {

// Puts the value in place of the key's entry (none removes it); whether anything changed.
template <typename Key, typename Value>
bool replaceEntry(QHash<Key, Value>& map, const Key& key, const std::optional<Value>& value)
{
    const auto found = map.constFind(key);
    const std::optional<Value> current = found == map.cend() ? std::nullopt : std::optional(*found);
    if (current == value)
        return false;
    if (value)
        map.insert(key, *value);
    else
        map.remove(key);
    return true;
}

// Moves the table's entries to their new keys with what they hold followed, publishing each
// key that changed. An entry that stays keeps its key against one moved onto it; among moved
// ones the first met wins. `follow` gives none for a value that stays as it is.
template <typename Key, typename Value, typename Rekey, typename Follow, typename Publish>
void moveEntries(QHash<Key, Value>& table, Rekey rekey, Follow follow, Publish publish)
{
    struct Change {
        Key from;
        Key to;
        Value value;
    };
    QList<Change> changes;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        Key to = rekey(it.key());
        std::optional<Value> followed = follow(it.value());
        if (followed || to != it.key())
            changes.append({it.key(), std::move(to), followed ? std::move(*followed) : it.value()});
    }
    for (const Change& change : changes)
        table.remove(change.from);
    for (const Change& change : changes) {
        if (!table.contains(change.to))
            table.insert(change.to, change.value);
    }
    for (const Change& change : changes) {
        publish(change.from);
        if (change.to != change.from)
            publish(change.to);
    }
}

// A done state's file moves with the recording's files; the other states hold no file. The
// files' paths are kept standardized, as the keys.
template <typename State>
auto followingDone(const MovedPaths& places)
{
    return [&places](const State& state) -> std::optional<State> {
        if (state.kind != State::Kind::done)
            return std::nullopt;
        QString moved = places.ofKey(state.url);
        if (moved == state.url)
            return std::nullopt;
        State followed = state;
        followed.url = std::move(moved);
        return followed;
    };
}

} // namespace pm::StateTables
