#pragma once
// The windows that the recorder, the tray and the links reach but that live elsewhere (the
// main window, Settings, Activity, the account sheet), as their owner opens them: the
// program's composition root makes each window on its first use. Parts that are given none
// (a null pointer) disable what would open one; a window this base does not open does nothing
// when asked. Main thread.

#include "Activity/ActivityFilter.h"
#include "App/SettingsNavigation.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace pm {

class AppWindows {
public:
    AppWindows() = default;
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;
    virtual ~AppWindows() = default;

    virtual void showMainWindow() {}
    virtual void showRecording(const QString& recording) { Q_UNUSED(recording) }
    virtual void showSpeakers(const QString& recording) { Q_UNUSED(recording) }
    virtual void showAnswer(const QString& recording, const QUuid& promptID) { Q_UNUSED(recording) Q_UNUSED(promptID) }
    // The built-in browser of transcription models, choosing for the recording.
    virtual void browseTranscriptionModels(const QString& recording) { Q_UNUSED(recording) }
    // Opens Settings on the tab last assigned to the shared navigation.
    virtual void showSettings() {}
    // Activity; a filter replaces the list's and selects the log, none leaves both as they were.
    virtual void showActivity(const std::optional<ActivityFilter>& filter) { Q_UNUSED(filter) }
    virtual void showAccountSheet() {}
    // The open panel of audio files to import and transcribe.
    virtual void transcribeAudioFiles() {}
    virtual void focusSearch() {}
    virtual void showRecorder() {}
    // Activity's log file in the file manager; Activity asking to clear its log.
    virtual void showActivityLogFile() {}
    virtual void clearActivityLog() {}

    // Selects the tab (stored at once), then opens Settings on it.
    void openSettings(SettingsNavigation::Tab tab);
};

} // namespace pm
