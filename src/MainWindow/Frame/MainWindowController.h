#pragma once
// The application's one main window and the state objects that live as long as its
// controller: the navigation, the player, the recordings library and its search, the
// transcription states' mirror, the recording actions, the menus' view of the shown
// recording, the importer and the dropped files. Makes the window on the first show and keeps
// it (closing hides it), decides when the library lists and watches the folder, and takes the
// files the user drops or opens to the importer. Owns all of them; main thread.

#include "Core/ActivityEntry.h"
#include "Foundation/Countdowns.h"
#include "Library/AudioImporter.h"
#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/Frame/MainWindowFocusedRecording.h"
#include "MainWindow/Frame/MainWindowView.h"
#include "Platform/AudioPlayer/AudioPlayer.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QMenuBar;
class QMimeData;

namespace pm {

class AppModel;
class AnalysisStates;
class Clock;
class DroppedAudioFiles;
class InlinePlayer;
class MainWindowFrame;
class MainWindowNavigation;
class NotificationCenter;
class RecordingSearch;
class TranscriptionStates;
class UndoManager;
class UserDefaults;

class MainWindowController : public QObject {
    Q_OBJECT

public:
    static constexpr double kDropDelaySeconds = 60;
    static constexpr double kWatchDelaySeconds = 0.5;

    struct Services {
        UserDefaults* defaults = nullptr;              // the standard suite
        std::function<bool()> settingsHaveFolder;      // a folder was ever stored in the settings
        std::function<QString()> sessionsDirectory;
        std::function<void(const ActivityEntry& entry)> record;
        NotificationCenter* notifications = nullptr;
        RecordingLibrary::Seams* librarySeams = nullptr;   // none: the production ones
        Clock* clock = nullptr;                        // the dropped files' countdown
        Countdowns::Start countdowns;
        AudioImporter::ImportFunction importFile;      // empty: the real conversion
        AudioPlayer::Open openAudio;                   // empty: the sound output
        Countdowns::Start playerCountdowns;
        RecordingFiles::TrashFunction trash = RecordingFiles::systemTrash;
        MainWindowFocusedRecording::Services focused = MainWindowFocusedRecording::Services::standard();
        // The application's menus, then the window's Edit items go first in its Edit menu.
        std::function<void(QMenuBar& bar, MainWindowController& controller)> installMenus;
        // The window's parts, made over the controller's objects on the first show.
        std::function<MainWindowView::Parts(MainWindowController& controller)> parts;
        RecordingsColumn::Services sidebar;

        // The standard defaults, the sessions folder, the shared activity log, the default
        // notification centre and the system's clock; the menus and the parts stay to be given.
        static Services standard(AppModel& model);
    };

    MainWindowController(AppModel& model, AnalysisStates& analyses, Services services, QObject* parent = nullptr);
    ~MainWindowController() override;

    MainWindowNavigation& navigation() const { return *m_navigation; }
    InlinePlayer& player() const { return *m_player; }
    RecordingLibrary& library() const { return *m_library; }
    RecordingSearch& search() const { return *m_search; }
    TranscriptionStates& transcriptions() const { return *m_transcriptions; }
    RecordingActions& actions() const { return *m_actions; }
    MainWindowFocusedRecording& focusedRecording() const { return *m_focused; }
    AudioImporter& importer() const { return *m_importer; }
    DroppedAudioFiles& dropped() const { return *m_dropped; }
    UndoManager& undoManager() const { return *m_undoManager; }
    AnalysisStates& analyses() const { return m_analyses; }
    // None until the first show.
    MainWindowFrame* window() const { return m_window; }
    MainWindowView* view() const { return m_view; }

    // Opens the window, on the recording (its naming sheet, or the answer file) when given.
    void show(const std::optional<QString>& recording = std::nullopt, bool nameSpeakers = false,
              const std::optional<QString>& analysis = std::nullopt);
    void showRecorder();
    // The window with the account sheet over it.
    void showAccountSheet();
    void showAnswer(const QString& recording, const QUuid& promptID);
    void browseTranscriptionModels(const QString& recording);
    void transcribeAudioFiles();
    void focusSearch();
    // The app model renamed a recording it had just saved.
    void recordingRenamed(const QList<RecordingFiles::Move>& moves, const QString& from,
                          const RecordingLibrary::Item& item);

    // A recording was ever made or imported, a folder chosen, or the folder holds recordings:
    // the library may list.
    bool hasRecorded() const;
    // One file's name in curly quotes, else "<n> dropped files".
    static QString describe(const QStringList& files);

private:
    void makeObjects(AppModel& model, AnalysisStates& analyses);
    void makeWindow();
    void subscribe();
    void watchIfVisible();
    bool isVisible() const;
    bool isEditingText() const;
    void followMoves(const QList<RecordingFiles::Move>& moves);
    void linksChanged(const RecordingLibrary::LinksChange& change);
    bool dragEntered(const QMimeData* data);
    bool dropped(const QMimeData* data);
    void filesDropped(const QStringList& files);
    void imported(const QString& source, const QString& recording, bool first);
    void importFailed(const QString& source, const AppError& error);
    void closing();
    void record(ActivityEntry::Level level, ActivityEntry::Category category, const QString& message,
                const std::optional<QString>& details = std::nullopt) const;

    AppModel& m_model;
    AnalysisStates& m_analyses;
    Services m_services;
    std::unique_ptr<MainWindowNavigation> m_navigation;
    std::unique_ptr<InlinePlayer> m_player;
    std::unique_ptr<RecordingLibrary> m_library;
    std::unique_ptr<RecordingSearch> m_search;
    std::unique_ptr<TranscriptionStates> m_transcriptions;
    std::unique_ptr<UndoManager> m_undoManager;
    std::unique_ptr<RecordingActions> m_actions;
    std::unique_ptr<MainWindowFocusedRecording> m_focused;
    std::unique_ptr<AudioImporter> m_importer;
    std::unique_ptr<DroppedAudioFiles> m_dropped;
    QSet<QString> m_droppedSources;
    MainWindowFrame* m_window = nullptr;   // deleted with the controller
    MainWindowView* m_view = nullptr;
    int m_notificationObserver = 0;
};

} // namespace pm
