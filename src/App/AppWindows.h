#pragma once
// The windows that the recorder, the tray and the links reach but that live elsewhere (the
// main window, Settings, Activity, the account sheet). Each window fills in its entries when
// it is made; what is not given does nothing. Main thread.

#include "Activity/ActivityFilter.h"
#include "App/SettingsNavigation.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace pm {

struct AppWindows {
    std::function<void()> showMainWindow;
    std::function<void(const QString& recording)> showRecording;
    std::function<void(const QString& recording)> showSpeakers;
    std::function<void(const QString& recording, const QUuid& promptID)> showAnswer;
    // The built-in browser of transcription models, choosing for the recording.
    std::function<void(const QString& recording)> browseTranscriptionModels;
    // Opens Settings on the tab last assigned to the shared navigation.
    std::function<void()> showSettings;
    // Activity; a filter replaces the list's and selects the log, none leaves both as they were.
    std::function<void(const std::optional<ActivityFilter>& filter)> showActivity;
    std::function<void()> showAccountSheet;
    // The open panel of audio files to import and transcribe.
    std::function<void()> transcribeAudioFiles;
    std::function<void()> focusSearch;
    std::function<void()> showRecorder;
    // Activity's log file in the file manager; Activity asking to clear its log.
    std::function<void()> showActivityLogFile;
    std::function<void()> clearActivityLog;

    // Selects the tab (stored at once), then opens Settings on it.
    void openSettings(SettingsNavigation::Tab tab) const;

    // Entries that call the target's entries as they are at the time of the call: copies handed
    // out before a window is made still reach it. The target must outlive the copies.
    static AppWindows forwarding(const AppWindows& target);
};

} // namespace pm
