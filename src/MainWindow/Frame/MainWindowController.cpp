/*
 * Builds the window's state objects at construction and the window itself on the first show, so
 * the menus and the app can use the objects before there is a window. Requests to show something
 * set the navigation first where they can and then go through show(), which makes the window,
 * starts the library's watching and brings the window to the front. Callbacks from the objects
 * come back through a guarded pointer and do nothing once the controller is gone. Closing stops
 * the player and the watching; the next show starts the watching again.
 */
#include "MainWindow/Frame/MainWindowController.h"

#include "Platform/Paths.h"

#include "Analysis/RecordingAnalysis.h"
#include "App/AppModel.h"
#include "Activity/ActivityLog.h"
#include "Core/AppInfo.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Core/SettingsKeys.h"
#include "Foundation/Clock.h"
#include "Library/DroppedAudioFiles.h"
#include "Library/RecordingLibrarySeams.h"
#include "Library/RecordingSearch.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/Frame/MainWindowFrame.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/Frame/TranscribeAudioFilesPanel.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "MainWindow/Frame/UndoMenuActions.h"
#include "Platform/Paths.h"
#include "Platform/UndoManager.h"
#include "Platform/UserDefaults.h"
#include "UI/WindowFront.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTextEdit>

namespace pm {

MainWindowController::Services MainWindowController::Services::standard(AppModel& model)
{
    Services services;
    services.defaults = &UserDefaults::standard();
    // Keeps a reference to the model, which must outlive the services.
    services.settingsHaveFolder
        = [&model] { return model.settings().isStored(QLatin1String(SettingsKeys::outputFolder)); };
    services.sessionsDirectory = [] { return AppInfo::sessionsDirectory(); };
    services.record = [](const ActivityEntry& entry) { ActivityLog::shared().record(entry); };
    return services;
}

MainWindowController::MainWindowController(AppModel& model, AnalysisStates& analyses, Services services,
                                           QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_analyses(analyses)
    , m_services(std::move(services))
{
    // The sidebar marks the recordings whose answers are being written by the window's mirror.
    if (!m_services.sidebar.analyses)
        m_services.sidebar.analyses = &analyses;
    // The pointers left null get the application-wide objects here, so the code below uses them
    // without a check.
    if (!m_services.defaults)
        m_services.defaults = &UserDefaults::standard();
    if (!m_services.notifications)
        m_services.notifications = &NotificationCenter::defaultCenter();
    if (!m_services.clock)
        m_services.clock = &Clock::system();
    // Reads the defaults, so it comes after the fallback above.
    m_navigation = std::make_unique<MainWindowNavigation>(ShownRecordingMemory(*m_services.defaults));
    // The given countdowns count only together with a given way to open audio.
    m_player = m_services.openAudio ? std::make_unique<InlinePlayer>(m_services.openAudio, m_services.playerCountdowns)
                                    : std::make_unique<InlinePlayer>();
    // Comes last, as the objects made there take references to the navigation and the player.
    makeObjects(model, analyses);
}

MainWindowController::~MainWindowController()
{
    // Zero means that no window was ever made: subscribe() runs only from makeWindow().
    if (m_notificationObserver)
        m_services.notifications->removeObserver(m_notificationObserver);
    // The window's views reach the objects below: it goes first.
    delete m_window;
}

// The order matters: the search needs the library, the actions need the navigation, library,
// player and transcriptions, and the focused recording needs the actions too. Each is handed over
// by reference, so it must exist by then.
void MainWindowController::makeObjects(AppModel& model, AnalysisStates& analyses)
{
    // A copy, so that setting the notification centre below leaves the caller's seams as they
    // were.
    RecordingLibrary::Seams seams = m_services.librarySeams ? *m_services.librarySeams : RecordingLibrary::Seams::production();
    seams.notifications = m_services.notifications;
    // The callbacks hold this pointer and not a bare this; it reads as null after the controller
    // is destroyed.
    QPointer<MainWindowController> self(this);
    m_library = std::make_unique<RecordingLibrary>(model.settings().outputFolder(), kWatchDelaySeconds, seams,
                                                   [self](const RecordingLibrary::LinksChange& change) {
                                                       if (self)
                                                           self->linksChanged(change);
                                                   });
    m_library->setLinksRecordings(true);
    // Checks that replace the library's effects keep durations in memory only.
    if (!m_services.librarySeams)
        m_library->setDurationsFile(Paths::caches() + QStringLiteral("/Durations.json"));
    m_search = std::make_unique<RecordingSearch>(*m_library);
    // A finished transcript shows in a window's list once the window is made.
    m_transcriptions = std::make_unique<TranscriptionStates>(model, [this](const QString&) {
        if (m_window)
            m_library->refresh();
    });
    m_undoManager = std::make_unique<UndoManager>();
    m_actions = std::make_unique<RecordingActions>(
        *m_navigation, *m_library, *m_player, *m_transcriptions, analyses,
        [self]() -> UndoManager* { return self && self->m_window ? self->m_undoManager.get() : nullptr; },
        [self] {
            // The recordings as the search leaves them, in the library's order, so the actions
            // work on the list after filtering and not on the whole library.
            QStringList urls;
            if (!self)
                return urls;
            for (const RecordingLibrary::Item& item : self->m_search->filter(self->m_library->items()))
                urls.append(item.url);
            return urls;
        },
        m_services.trash, RecordingActions::Effects::app(model));
    m_focused = std::make_unique<MainWindowFocusedRecording>(
        *m_navigation, *m_library, *m_player, *m_transcriptions, analyses, *m_actions,
        &model,
        [self] {
            // Before the first show there is no window, and so no focused one.
            if (!self || !self->m_window)
                return false;
            if (self->m_window->isActiveWindow())
                return true;
            // A menu opened from the window keeps the window's keys, wherever the platform puts the focus.
            const QWidget* popup = QApplication::activePopupWidget();
            // A popup without a parent, or one opened from another window, doesn't count.
            return popup && popup->parentWidget() && popup->parentWidget()->window() == self->m_window;
        },
        [self] { return self && self->isEditingText(); }, m_services.focused);
    // A function and not a value: the importer gets the folder as it is when it asks, even after a
    // change in the settings.
    const auto folder = [&model] { return model.settings().outputFolder(); };
    AudioImporter::Outcomes outcomes{[self](const QString& source, const QString& recording, bool first) {
                                         if (self)
                                             self->imported(source, recording, first);
                                     },
                                     [self](const QString& source, const AppError& error) {
                                         if (self)
                                             self->importFailed(source, error);
                                     }};
    m_importer = m_services.importFile
                     ? std::make_unique<AudioImporter>(folder, m_services.importFile, std::move(outcomes))
                     : std::make_unique<AudioImporter>(folder, std::move(outcomes));
    DroppedAudioFiles::Handlers handlers{
        [self](const QStringList& files) {
            if (!self)
                return;
            // The sources are noted before the import starts, so that imported() can tell a
            // dropped file from one chosen in the panel.
            for (const QString& file : files)
                self->m_droppedSources.insert(file);
            self->m_importer->importFiles(files);
        },
        [self](const QStringList& files) {
            if (self)
                self->record(ActivityEntry::Level::info, ActivityEntry::Category::transcription,
                             tr("Transcription of %1 cancelled: nothing was added to the recordings").arg(describe(files)));
        }};
    auto delay = [] { return kDropDelaySeconds; };
    m_dropped = m_services.countdowns ? std::make_unique<DroppedAudioFiles>(delay, *m_services.clock,
                                                                            m_services.countdowns, std::move(handlers))
                                      : std::make_unique<DroppedAudioFiles>(delay, std::move(handlers));
}

// The navigation is set before the window is made or raised, so a new view is built with the
// wanted selection already in place.
void MainWindowController::show(const std::optional<QString>& recording, bool nameSpeakers,
                                const std::optional<QString>& analysis)
{
    if (recording) {
        m_navigation->open(*recording, nameSpeakers, analysis);
    } else if (!isVisible()) {
        // Only a window that isn't visible turns to the recorder during a recording or a meeting;
        // a visible one keeps what the user was looking at.
        const bool recordingNow = m_model.state().kind == AppModel::RecorderState::Kind::recording;
        if (recordingNow || m_model.meetingActive())
            m_navigation->setSelection(MainWindowSelection::recorder());
    }
    if (!m_window)
        makeWindow();
    // Asking isWatching() first spares a library that already watches the checks of hasRecorded(),
    // which can end in reading the folder.
    if (m_library->isWatching() || hasRecorded())
        m_library->startWatching();
    WindowFront::bring(*m_window);
}

void MainWindowController::showRecorder()
{
    m_navigation->setSelection(MainWindowSelection::recorder());
    show();
}

void MainWindowController::showAnswer(const QString& recording, const QUuid& promptID)
{
    QList<AnalysisPrompt> prompts = m_model.settings().analysisPrompts();
    // The custom prompt is kept apart from the list in the settings, so it is added for the
    // search.
    prompts.append(m_model.settings().customPrompt());
    for (const AnalysisPrompt& prompt : prompts) {
        if (prompt.id == promptID)
            return show(recording, false, RecordingAnalysis::url(recording, prompt));
    }
    // No prompt has this ID, for example because it was deleted since: the recording opens without
    // an answer.
    show(recording);
}

void MainWindowController::browseTranscriptionModels(const QString& recording)
{
    show(recording);
    // Clears the chosen model before the browser is turned on, so that browsing starts with none.
    m_navigation->setTranscriptionModel(std::nullopt);
    m_navigation->setBrowsesTranscriptionModels(true);
}

void MainWindowController::transcribeAudioFiles()
{
    // Must come first: before the first show both m_view and m_window are null.
    show();
    // With a sheet already over the window, the panel is a window of its own.
    TranscribeAudioFilesPanel::open(m_view->showsSheet() ? nullptr : m_window, *m_importer);
}

void MainWindowController::focusSearch()
{
    show();
    m_navigation->requestSearchField();
    QSplitter* splitter = m_view->splitter();
    const QList<int> sizes = splitter->sizes();
    // A first size of zero means a collapsed sidebar, where the field couldn't be seen. With a
    // minimum of 220 in a splitter 900 wide this asks for 220 and 900; QSplitter fits the two to
    // the width it has.
    if (!sizes.isEmpty() && sizes.first() == 0)
        splitter->setSizes({m_view->sidebar()->minimumWidth(), splitter->width()});
    // Found by its type, not by a name: the search field is expected to be the line edit that the
    // sidebar yields here.
    if (auto* field = m_view->sidebar()->findChild<QLineEdit*>())
        field->setFocus(Qt::ShortcutFocusReason);
}

void MainWindowController::recordingRenamed(const QList<RecordingFiles::Move>& moves, const QString& from,
                                            const RecordingLibrary::Item& item)
{
    // A library that isn't watching is not told of the new name; the navigation and the player
    // follow the move in either case.
    if (m_library->isWatching())
        m_library->recordingChanged(from, item);
    followMoves(moves);
}

void MainWindowController::showAccountSheet()
{
    show();
    m_navigation->setShowsAccount(true);
}

// Goes from the quick signs to the slow one: the sessions folder, a stored folder setting, the
// flag that imported() sets, and only then a look into the output folder. One sign is enough. The
// optional functions may be empty, and each is checked before its call.
bool MainWindowController::hasRecorded() const
{
    if (m_services.sessionsDirectory && QFileInfo(m_services.sessionsDirectory()).isDir())
        return true;
    if (m_services.settingsHaveFolder && m_services.settingsHaveFolder())
        return true;
    // A flag that was never stored counts as false.
    if (m_services.defaults->boolValue(QString::fromLatin1(SettingsKeys::hasImportedRecordings)).value_or(false))
        return true;
    // Recordings already there (a reinstall, a synced or copied folder) are the user's too: no
    // folder on Linux asks before it is read.
    return RecordingLibrary::holdsRecordings(m_model.settings().outputFolder());
}

void MainWindowController::makeWindow()
{
    // These handlers hold a bare this, which works because the destructor deletes the window while
    // the controller's members still exist.
    MainWindowFrame::Handlers handlers;
    handlers.dragEntered = [this](const QMimeData* data) { return dragEntered(data); };
    handlers.dragEnded = [this] { m_dropped->setTargeted(false); };
    handlers.dropped = [this](const QMimeData* data) { return dropped(data); };
    handlers.closing = [this] { closing(); };
    // Catches up with changes when the user comes back; a library that may not list yet is left
    // alone.
    handlers.becameKey = [this] {
        if (m_library->isWatching())
            m_library->refresh();
    };
    m_window = new MainWindowFrame(*m_services.defaults, std::move(handlers));
    m_window->setWindowTitle(tr("Parleyminder"));
    // The library takes the folder chosen before the first show ahead of the view, which would
    // take that hand-over for a change and drop the recording asked for.
    subscribe();
    MainWindowView::Objects objects{*m_navigation, *m_library, *m_search,    *m_player,          *m_transcriptions,
                                    *m_actions,    *m_importer, *m_dropped, m_model,            m_undoManager.get()};
    // The parts are made while m_view is still null, so the function that makes them may use the
    // controller's objects and window() but not view().
    m_view = new MainWindowView(objects, m_services.parts ? m_services.parts(*this) : MainWindowView::Parts{}, {m_services.notifications, m_services.record, m_services.sidebar}, m_window);
    m_window->setCentralWidget(m_view);
    m_window->addToolBar(Qt::TopToolBarArea, m_view->toolbar());
    m_window->setReadingOrder(m_view->readingOrder());
    m_window->setMinimumSize(m_view->minimumSize());
    m_window->setWindowTitle(m_view->windowTitle());
    // The signal reports only later changes, hence the title set by hand just before.
    connect(m_view, &QWidget::windowTitleChanged, m_window, &QWidget::setWindowTitle);
    if (m_services.installMenus)
        m_services.installMenus(*m_window->menuBar(), *this);
    // Comes after the application's menus, since it puts its items into the menu bar they have
    // filled.
    UndoMenuActions::install(*m_undoManager, *m_window->menuBar(), m_window);
    // The toolbar, the content and the minimum size are in place by now, so the restored frame
    // applies to the finished window.
    m_window->restoreFrame();
    // The menus follow text editing.
    connect(qApp, &QApplication::focusChanged, m_focused.get(), &MainWindowFocusedRecording::setNeedsUpdate);
}

void MainWindowController::subscribe()
{
    AppSettings& settings = m_model.settings();
    // The library was made with the folder of that time; the setting may have changed before the
    // first show.
    m_library->setFolder(settings.outputFolder());
    connect(&settings, &AppSettings::outputFolderChanged, m_library.get(), &RecordingLibrary::setFolder);
    // Queued, so that it runs from the event loop, after the library has taken the new folder
    // through the connection above.
    connect(&settings, &AppSettings::outputFolderChanged, this, &MainWindowController::watchIfVisible,
            Qt::QueuedConnection);
    m_notificationObserver = m_services.notifications->addObserver(QString::fromLatin1(Notifications::recordingsDidChange),
                                                                   this, [this] { watchIfVisible(); });
    connect(m_importer.get(), &AudioImporter::currentChanged, this, [this] {
        // Once nothing is being imported, leftover sources are dropped; otherwise a later import
        // of the same path from the panel would pass for a drop.
        if (!m_importer->current())
            m_droppedSources.clear();
    });
}

void MainWindowController::watchIfVisible()
{
    // A hidden window starts nothing: show() does that when it comes back. A visible one starts
    // when the first recording appears or a folder with recordings is chosen.
    if (isVisible() && !m_library->isWatching() && hasRecorded())
        m_library->startWatching();
}

bool MainWindowController::isVisible() const
{
    return m_window && m_window->isVisible();
}

bool MainWindowController::isEditingText() const
{
    if (!m_window)
        return false;
    // The window's own focus widget, not the application's, so the answer holds while an open menu
    // or another window has the focus. It may be null; the casts then give null and the result is
    // false.
    QWidget* focus = m_window->focusWidget();
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return !line->isReadOnly();
    return false;
}

void MainWindowController::closing()
{
    m_player->stop();
    // Closing only hides the window, so the watching would go on unseen without this.
    m_library->stopWatching();
}

void MainWindowController::record(ActivityEntry::Level level, ActivityEntry::Category category, const QString& message,
                                  const std::optional<QString>& details) const
{
    // The log is optional: without one, entries are dropped.
    if (m_services.record)
        m_services.record(ActivityEntry::make(level, category, message, details));
}

} // namespace pm
