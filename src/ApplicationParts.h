#pragma once
// The program's parts, owned in one place: the app model, the account, the main window, the
// recording road, the links, the updater, the launch and quit, Settings, Activity, the Mini
// Recorder and the shell surfaces (commands, tray). Each part is made on its first use through
// its accessor, with everything it needs, and lives until the parts go; the windows' requests
// from anywhere open the window here. Main thread.

#include "App/AppWindows.h"

#include <memory>

namespace pm {

class ActivityWindowController;
class AppDelegate;
class AnalysisStates;
class AppModel;
class LinkRouter;
class MainWindowController;
class ParleyminderAccountModel;
struct PublishedStates;
class RecorderPanelController;
class RecordingRoad;
class SettingsWindow;
class ShellSurfaces;
class Updater;
class UpdaterSource;

class ApplicationParts final : public AppWindows {
public:
    ApplicationParts();
    // The parts go in the reverse order of their members: the work they started is stopped and
    // joined while everything it reads still stands.
    ~ApplicationParts() override;

    AppModel& model() { return *m_model; }
    ParleyminderAccountModel& account();
    AnalysisStates& analyses();
    MainWindowController& mainWindow();
    RecordingRoad& road();
    LinkRouter& links();
    Updater& updater();
    AppDelegate& delegate();
    SettingsWindow& settingsWindow();
    ActivityWindowController& activity();
    RecorderPanelController& recorderPanel();
    ShellSurfaces& shell();

    void showMainWindow() override;
    void showRecording(const QString& recording) override;
    void showSpeakers(const QString& recording) override;
    void showAnswer(const QString& recording, const QUuid& promptID) override;
    void browseTranscriptionModels(const QString& recording) override;
    void showSettings() override;
    void showActivity(const std::optional<ActivityFilter>& filter) override;
    void showAccountSheet() override;
    void transcribeAudioFiles() override;
    void focusSearch() override;
    void showRecorder() override;
    void showActivityLogFile() override;
    void clearActivityLog() override;

private:
    bool m_going = false;
    // Before the model, which shows them, and the road, which is given its own.
    std::unique_ptr<PublishedStates> m_states;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<ParleyminderAccountModel> m_account;
    std::unique_ptr<AnalysisStates> m_analyses;
    std::unique_ptr<MainWindowController> m_mainWindow;
    std::unique_ptr<RecordingRoad> m_road;
    std::unique_ptr<LinkRouter> m_links;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<UpdaterSource> m_updates;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    std::unique_ptr<ActivityWindowController> m_activity;
    std::unique_ptr<RecorderPanelController> m_recorderPanel;
    std::unique_ptr<ShellSurfaces> m_shell;
};

} // namespace pm
