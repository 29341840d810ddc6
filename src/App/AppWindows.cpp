#include "App/AppWindows.h"

namespace pm {

namespace {

// An entry that calls the target's member entry, when there is one, at the time of the call.
template <typename... Args>
std::function<void(Args...)> forward(const AppWindows& target, std::function<void(Args...)> AppWindows::*entry)
{
    return [&target, entry](Args... args) {
        if (target.*entry)
            (target.*entry)(args...);
    };
}

} // namespace

void AppWindows::openSettings(SettingsNavigation::Tab tab) const
{
    SettingsNavigation::shared().setTab(tab);
    if (showSettings)
        showSettings();
}


AppWindows AppWindows::forwarding(const AppWindows& target)
{
    AppWindows windows;
    windows.showMainWindow = forward(target, &AppWindows::showMainWindow);
    windows.showRecording = forward(target, &AppWindows::showRecording);
    windows.showSpeakers = forward(target, &AppWindows::showSpeakers);
    windows.showAnswer = forward(target, &AppWindows::showAnswer);
    windows.browseTranscriptionModels = forward(target, &AppWindows::browseTranscriptionModels);
    windows.showSettings = forward(target, &AppWindows::showSettings);
    windows.showActivity = forward(target, &AppWindows::showActivity);
    windows.showAccountSheet = forward(target, &AppWindows::showAccountSheet);
    windows.transcribeAudioFiles = forward(target, &AppWindows::transcribeAudioFiles);
    windows.focusSearch = forward(target, &AppWindows::focusSearch);
    windows.showRecorder = forward(target, &AppWindows::showRecorder);
    windows.showActivityLogFile = forward(target, &AppWindows::showActivityLogFile);
    windows.clearActivityLog = forward(target, &AppWindows::clearActivityLog);
    return windows;
}

} // namespace pm
