/*
 * Keeps the path behind two closures, `load` and `store`, that share one place: a key in the
 * defaults suite or a value on the heap.
 */
#include "MainWindow/State/ShownRecordingMemory.h"

#include "Core/SettingsKeys.h"
#include "Platform/UserDefaults.h"

#include <memory>

namespace pm {

ShownRecordingMemory::ShownRecordingMemory(UserDefaults& defaults)
    : load([&defaults] { return defaults.string(QString::fromLatin1(SettingsKeys::mainWindowRecording)); })
    , store([&defaults](const std::optional<QString>& path) {
        if (path)
            defaults.setString(QString::fromLatin1(SettingsKeys::mainWindowRecording), *path);
        else
            defaults.remove(QString::fromLatin1(SettingsKeys::mainWindowRecording));
    })
{
}

ShownRecordingMemory ShownRecordingMemory::inMemory()
{
    // Shared by both closures and by copies of them, so the value lives until the last is gone and
    // copies see the same path.
    auto held = std::make_shared<std::optional<QString>>();
    return ShownRecordingMemory([held] { return *held; },
                                [held](const std::optional<QString>& path) { *held = path; });
}

} // namespace pm
