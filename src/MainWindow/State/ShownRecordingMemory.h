#pragma once
// Where the main window remembers the recording it shows across launches: the recording's
// path under SettingsKeys::mainWindowRecording in a defaults suite, or in memory for the
// checks. Owns two closures over that place; main thread.

#include <QString>
#include <functional>
#include <optional>

namespace pm {

class UserDefaults;

struct ShownRecordingMemory {
    // Over a suite that outlives the memory: the string stored under the key (none when
    // absent or not a string); storing none removes the key.
    explicit ShownRecordingMemory(UserDefaults& defaults);
    // One private holder of a path, none at first.
    static ShownRecordingMemory inMemory();

    std::function<std::optional<QString>()> load;
    std::function<void(const std::optional<QString>& path)> store;

private:
    ShownRecordingMemory(std::function<std::optional<QString>()> load,
                         std::function<void(const std::optional<QString>&)> store)
        : load(std::move(load)), store(std::move(store))
    {
    }
};

} // namespace pm
