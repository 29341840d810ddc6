#pragma once
// The names the user gave speakers most recently (at most 20, newest first, one per name
// whatever its case), offered again for the next recording: kept in the user defaults, or in
// memory for the checks. A value; copies share one store. Main thread.

#include <QStringList>
#include <functional>

namespace pm {

class UserDefaults;

struct RecentSpeakerNames {
    static constexpr int kLimit = 20;

    std::function<QStringList()> load;
    std::function<void(const QStringList&)> store;

    // The string array under SettingsKeys::recentSpeakerNames; another kind of value loads empty.
    explicit RecentSpeakerNames(UserDefaults& defaults);
    // A list held in memory, empty at first, shared by every copy.
    static RecentSpeakerNames inMemory();

    // Puts the names (the most recent first) in front of the stored ones, cleaned, and stores
    // the first 20 that are not empty and not equal, ignoring case, to one kept before.
    void add(const QStringList& names) const;

private:
    RecentSpeakerNames(std::function<QStringList()> load, std::function<void(const QStringList&)> store);
};

} // namespace pm
