#pragma once
// The application's command set: one QAction per command of the application's menus, with
// its title, shortcut and enabled state bound to values computed from the app model, the
// settings, the focused recording and the account; the menus they sit in; the same actions
// serve the tray menu. Owns the actions and their values; the windows, the updater and the quit
// are injected. Main thread.

#include "App/AccountActions.h"
#include "App/AppModel.h"
#include "App/AppWindows.h"
#include "App/FocusedRecording.h"
#include "UI/ViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;

namespace pm {

class ParleyminderCommands : public QObject {
    Q_OBJECT

public:
    // The object name of the Edit menu, where a window puts its own items.
    static constexpr char kEditMenuName[] = "edit";

    struct Services {
        AppWindows* windows = nullptr;  // none: the window commands do nothing
        AccountActions account;
        // Present only with a feed address.
        QString updateFeed;
        std::function<void()> checkForUpdates;
        QString gitRef;
        // The README the Help item opens; none disables it.
        std::optional<QString> readme;
        std::function<void(const QString& file)> openFile;
        std::function<void()> showAbout;
        std::function<void()> quit;

        // The build's feed and reference, the README beside the executable, the desktop's
        // default application and the About panel; the windows, the account and the quit
        // stay to be given.
        static Services standard();
    };

    struct Item {
        QString text;
        bool enabled = true;
        bool operator==(const Item&) const = default;
    };

    // What the commands show beside their fixed titles and shortcuts.
    struct Values {
        Item startStop;
        QString miniRecorder;
        bool showInFileManager = false;
        bool rename = false;
        bool moveToTrash = false;
        Item playPause;
        bool recordAutomatically = false;
        bool transcribeAutomatically = false;
        bool analyzeAutomatically = false;
        // The account's credit line; none hides it.
        std::optional<QString> credit;
        bool help = false;
        bool operator==(const Values&) const = default;
    };

    static Values values(const AppModel& model, const std::optional<FocusedRecording::State>& focused,
                         const std::optional<QString>& credit, bool hasReadme);

    // The README installed beside the executable (../share/doc/parleyminder), if there.
    static std::optional<QString> installedReadme();

    ParleyminderCommands(AppModel& model, FocusedRecording* focused, Services services, QObject* parent = nullptr);
    ~ParleyminderCommands() override;

    // The application's menus, in order; the main window's Transcript menu goes before View.
    void installMenus(QMenuBar& bar, QMenu* transcriptMenu = nullptr);

    // Brings the titles and enabled states up to date now, as a menu opens; after any other
    // change of their inputs they follow once the event loop turns.
    void update();
    const Values& shown() const { return m_values.values(); }

    // "Stop Recording" while recording, else "Start Recording".
    static QString startStopTitle(const AppModel::RecorderState& state);
    // "Hide Mini Recorder" while the panel is visible, else "Show Mini Recorder".
    static QString miniRecorderTitle(bool panelVisible);
    const AccountActions& account() const { return m_services.account; }

    QAction* about() const { return m_about; }
    QAction* checkForUpdates() const { return m_checkForUpdates; }  // none without a feed
    QAction* creditLine() const { return m_creditLine; }
    QAction* addCredit() const { return m_addCredit; }
    QAction* settings() const { return m_settings; }
    QAction* quit() const { return m_quit; }
    QAction* transcribeAudioFile() const { return m_transcribeAudioFile; }
    QAction* openRecordingsFolder() const { return m_openRecordingsFolder; }
    QAction* showInFileManager() const { return m_showInFileManager; }
    QAction* rename() const { return m_rename; }
    QAction* moveToTrash() const { return m_moveToTrash; }
    QAction* showActivityLogFile() const { return m_showActivityLogFile; }
    QAction* clearActivityLog() const { return m_clearActivityLog; }
    QAction* searchRecordings() const { return m_searchRecordings; }
    QAction* startStopRecording() const { return m_startStopRecording; }
    QAction* playPause() const { return m_playPause; }
    QAction* recordAutomatically() const { return m_recordAutomatically; }
    QAction* transcribeAutomatically() const { return m_transcribeAutomatically; }
    QAction* analyzeAutomatically() const { return m_analyzeAutomatically; }
    QAction* recorder() const { return m_recorder; }
    QAction* mainWindow() const { return m_mainWindow; }
    QAction* miniRecorder() const { return m_miniRecorder; }
    QAction* activity() const { return m_activity; }
    QAction* help() const { return m_help; }

private:
    QAction* action(const QString& title, const QKeySequence& shortcut, std::function<void()> run);
    QAction* toggle(const QString& title, std::function<void(bool)> set);
    void makeApplicationActions();
    void makeFileActions();
    void makeRecordingActions();
    void makeWindowActions();
    void follow();
    void bindValues();
    void toggleRecording();
    void withFocused(void (FocusedRecording::*command)());
    QMenu* addMenu(QMenuBar& bar, const QString& title, const QList<QAction*>& actions);

    AppModel& m_model;
    QPointer<FocusedRecording> m_focused;
    Services m_services;
    ViewModel<Values> m_values;
    QAction* m_about = nullptr;
    QAction* m_checkForUpdates = nullptr;
    QAction* m_creditLine = nullptr;
    QAction* m_addCredit = nullptr;
    QAction* m_settings = nullptr;
    QAction* m_quit = nullptr;
    QAction* m_transcribeAudioFile = nullptr;
    QAction* m_openRecordingsFolder = nullptr;
    QAction* m_showInFileManager = nullptr;
    QAction* m_rename = nullptr;
    QAction* m_moveToTrash = nullptr;
    QAction* m_showActivityLogFile = nullptr;
    QAction* m_clearActivityLog = nullptr;
    QAction* m_searchRecordings = nullptr;
    QAction* m_startStopRecording = nullptr;
    QAction* m_playPause = nullptr;
    QAction* m_recordAutomatically = nullptr;
    QAction* m_transcribeAutomatically = nullptr;
    QAction* m_analyzeAutomatically = nullptr;
    QAction* m_recorder = nullptr;
    QAction* m_mainWindow = nullptr;
    QAction* m_miniRecorder = nullptr;
    QAction* m_activity = nullptr;
    QAction* m_help = nullptr;
};

} // namespace pm
