/*
 * Makes the menu actions once, in the constructor, and keeps their changing texts, ticks and
 * enabled states in step with the program. A triggered action runs a closure that calls the
 * injected windows and services, the model, its settings or the focused recording. In the other
 * direction, values() computes one plain Values from those sources, and the setters registered in
 * bindValues() carry its fields to the actions. The actions have to exist before they are bound,
 * and installMenus() only arranges the ones already made.
 */
#include "UI/ParleyminderCommands.h"

#include "App/AppModel.h"
#include "App/FocusedRecording.h"
#include "Core/AppInfo.h"
#include "Core/UpdateFeed.h"
#include "UI/AboutPanel.h"
#include "UI/MenuMnemonics.h"
#include "UI/WindowCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace pm {

namespace {

// Appended to the executable's directory, hence the leading slash and the step up.
constexpr char kReadmeBesideExecutable[] = "/../share/doc/parleyminder/README.md";

template <typename F>
void call(const F& function)
{
    // Calling an empty std::function throws std::bad_function_call, so a service that was not
    // given makes its command do nothing.
    if (function)
        function();
}

// Opens the window through the windows, when there are any.
std::function<void()> opening(AppWindows* windows, void (AppWindows::*open)())
{
    // The pointer is copied when the action is made: the windows have to live for as long as the
    // action can be triggered, and setting them later has no effect on it.
    return [windows, open] {
        if (windows)
            (windows->*open)();
    };
}

} // namespace

ParleyminderCommands::Services ParleyminderCommands::Services::standard()
{
    Services services;
    // Without a feed the text stays empty, and makeApplicationActions() then makes no update
    // action.
    if (const std::optional<QUrl> feed = UpdateFeed::url())
        services.updateFeed = feed->toString();
    services.gitRef = QString::fromUtf8(AppInfo::kGitRef);
    services.readme = installedReadme();
    services.openFile = [](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    services.showAbout = [] { AboutPanel::present(QString::fromUtf8(AppInfo::kGitRef)); };
    return services;
}

std::optional<QString> ParleyminderCommands::installedReadme()
{
    // An executable in /usr/bin gives /usr/share/doc/parleyminder/README.md, as cleanPath() folds
    // the ".." away.
    const QString path =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1String(kReadmeBesideExecutable));
    // A missing path and a directory both give none, which leaves the Help item disabled.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

ParleyminderCommands::ParleyminderCommands(AppModel& model, FocusedRecording* focused, Services services,
                                           QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_focused(focused)
    , m_services(std::move(services))
    , m_values([this] {
        // Everything is read afresh at each computation. m_focused is a QPointer, so a recording
        // object that has been destroyed reads as none. m_values is declared after the members
        // used here, so they are initialised before it.
        return values(m_model, m_focused ? m_focused->state() : std::nullopt,
                      m_services.account.creditLine ? m_services.account.creditLine() : std::nullopt,
                      m_services.readme.has_value());
    })
{
    // These four fill the action pointers, which are null until then. The WindowCommands list and
    // bindValues() below copy the pointers, so they have to come afterwards.
    makeApplicationActions();
    makeFileActions();
    makeRecordingActions();
    makeWindowActions();
    // The commands that don't act on the shown recording work in every window.
    new WindowCommands({m_settings, m_quit, m_help, m_transcribeAudioFile, m_openRecordingsFolder,
                        m_startStopRecording, m_recorder, m_mainWindow, m_miniRecorder, m_activity},
                       this);
    follow();
    bindValues();
}

ParleyminderCommands::~ParleyminderCommands() = default;

QAction* ParleyminderCommands::action(const QString& title, const QKeySequence& shortcut, std::function<void()> run)
{
    auto* made = new QAction(title, this);
    made->setShortcut(shortcut);
    // The signal's checked argument is dropped. With this object as the context, the connection
    // ends when the object does.
    connect(made, &QAction::triggered, this, [run = std::move(run)] { call(run); });
    return made;
}

QAction* ParleyminderCommands::toggle(const QString& title, std::function<void(bool)> set)
{
    auto* made = new QAction(title, this);
    made->setCheckable(true);
    // Listens to triggered, not toggled: setChecked() from a binding emits only toggled, so
    // showing a setting's value never writes it back as if the user had chosen it.
    connect(made, &QAction::triggered, this, [set = std::move(set)](bool checked) { set(checked); });
    return made;
}

void ParleyminderCommands::makeApplicationActions()
{
    AppWindows* windows = m_services.windows;
    m_about = action(tr("About Parleyminder"), {}, m_services.showAbout);
    // m_checkForUpdates stays null without a feed; whoever uses it has to test for that, as
    // installMenus() does.
    if (!m_services.updateFeed.isEmpty())
        m_checkForUpdates = action(tr("Check for Updates…"), {}, m_services.checkForUpdates);
    // A line to read, not a command: it is disabled for good, and its text and visibility come
    // from the credit binding.
    m_creditLine = new QAction(this);
    m_creditLine->setEnabled(false);
    m_addCredit = action(tr("Add Credit…"), {}, [windows] {
        if (!windows)
            return;
        windows->showMainWindow();
        windows->showAccountSheet();
    });
    m_settings = action(tr("Settings…"), QKeySequence(tr("Ctrl+,")), opening(windows, &AppWindows::showSettings));
    m_quit = action(tr("Quit Parleyminder"), QKeySequence(tr("Ctrl+Q")), m_services.quit);
    m_help = action(tr("Parleyminder Help"), QKeySequence(Qt::Key_F1), [this] {
        // The optional is tested before it is dereferenced, and openFile before it is called,
        // since this closure doesn't go through the empty check for either.
        if (m_services.readme && m_services.openFile)
            m_services.openFile(*m_services.readme);
    });
}

void ParleyminderCommands::makeFileActions()
{
    AppWindows* windows = m_services.windows;
    m_transcribeAudioFile = action(tr("Transcribe Audio File…"), QKeySequence(tr("Ctrl+O")),
                                   opening(windows, &AppWindows::transcribeAudioFiles));
    m_openRecordingsFolder =
        action(tr("Open Recordings Folder"), QKeySequence(tr("Ctrl+Shift+O")), [this] { m_model.openOutputFolder(); });
    m_showInFileManager =
        action(tr("Show in File Manager"), {}, [this] { withFocused(&FocusedRecording::showInFileManager); });
    m_rename = action(tr("Rename…"), {}, [this] { withFocused(&FocusedRecording::rename); });
    m_moveToTrash =
        action(tr("Move to Trash"), QKeySequence(Qt::Key_Delete), [this] { withFocused(&FocusedRecording::moveToTrash); });
    m_showActivityLogFile = action(tr("Show Activity Log File"), {}, opening(windows, &AppWindows::showActivityLogFile));
    m_clearActivityLog = action(tr("Clear Activity Log…"), {}, opening(windows, &AppWindows::clearActivityLog));
    m_searchRecordings = action(tr("Search Recordings"), QKeySequence(tr("Ctrl+F")), opening(windows, &AppWindows::focusSearch));
}

void ParleyminderCommands::makeRecordingActions()
{
    // The title is only a starting one; the startStop binding sets it from startStopTitle(). The
    // same holds for Play below.
    m_startStopRecording = action(tr("Start Recording"), QKeySequence(tr("Ctrl+Shift+R")), [this] { toggleRecording(); });
    m_playPause =
        action(tr("Play"), QKeySequence(Qt::Key_Space), [this] { withFocused(&FocusedRecording::togglePlayback); });
    // The closures keep a reference to the model's settings, so the model has to outlive these
    // actions. A choice goes straight into the settings, whose changed signal is followed in
    // follow().
    AppSettings& settings = m_model.settings();
    m_recordAutomatically =
        toggle(tr("Record Calls Automatically"), [&settings](bool on) { settings.setAutoRecord(on); });
    m_transcribeAutomatically =
        toggle(tr("Transcribe Recordings Automatically"), [&settings](bool on) { settings.setAutoTranscribe(on); });
    m_analyzeAutomatically =
        toggle(tr("Analyze Transcripts Automatically"), [&settings](bool on) { settings.setAutoAnalyze(on); });
}

void ParleyminderCommands::makeWindowActions()
{
    AppWindows* windows = m_services.windows;
    m_recorder = action(tr("Recorder"), QKeySequence(tr("Ctrl+1")), opening(windows, &AppWindows::showRecorder));
    m_mainWindow = action(tr("Parleyminder"), QKeySequence(tr("Ctrl+0")), opening(windows, &AppWindows::showMainWindow));
    m_miniRecorder =
        action(tr("Show Mini Recorder"), QKeySequence(tr("Ctrl+Shift+P")), [this] { m_model.togglePanel(); });
    // showActivity() takes an argument, so opening(), which accepts only methods without one,
    // can't wrap it; the null check is repeated here.
    m_activity = action(tr("Activity"), QKeySequence(tr("Ctrl+Shift+L")), [windows] {
        if (windows)
            windows->showActivity(std::nullopt);
    });
}

// Follows the sources that values() reads. An input added there needs its signal here too, or the
// menus would keep showing its old value until something else caused an update. The README needs
// none, being looked up before construction and not changed afterwards.
void ParleyminderCommands::follow()
{
    m_values.follow(&m_model, &AppModel::changed);
    m_values.follow(&m_model.settings(), &AppSettings::changed);
    if (m_focused)
        m_values.follow(m_focused.data(), &FocusedRecording::stateChanged);
    // The account is reached through functions rather than a signal, so it is handed a callback
    // that marks the values as out of date.
    if (m_services.account.followChanges)
        m_services.account.followChanges(&m_values, [this] { m_values.invalidate(); });
}

// Static, with each input passed in, so that the result can be computed without any actions. With
// no focused recording, the three file commands come out disabled and playPause is "Play",
// disabled.
ParleyminderCommands::Values ParleyminderCommands::values(const AppModel& model,
                                                          const std::optional<FocusedRecording::State>& focused,
                                                          const std::optional<QString>& credit, bool hasReadme)
{
    Values values;
    const AppModel::RecorderState& state = model.state();
    // The title and the enabled state are decided apart: a busy recorder that isn't recording
    // shows "Start Recording", greyed out.
    values.startStop = {startStopTitle(state), !state.isBusy()};
    values.miniRecorder = miniRecorderTitle(model.isPanelVisible());
    values.showInFileManager = focused.has_value();
    values.rename = focused && focused->canChangeFiles;
    // The shortcut is the bare Delete key. A disabled action's shortcut doesn't fire, so while
    // text is being edited the key stays with the text.
    values.moveToTrash = focused && focused->canChangeFiles && !focused->isEditingText;
    values.playPause = {focused && focused->isPlaying ? tr("Pause") : tr("Play"), focused.has_value()};
    const AppSettings& settings = model.settings();
    values.recordAutomatically = settings.autoRecord();
    values.transcribeAutomatically = settings.autoTranscribe();
    values.analyzeAutomatically = settings.autoAnalyze();
    values.credit = credit;
    values.help = hasReadme;
    return values;
}

// Ties each field of Values to the one action that shows it. A field added to Values has no effect
// on the menus until it is bound here.
void ParleyminderCommands::bindValues()
{
    // The three helpers return setters that hold the action's pointer by value, since the helper's
    // own parameter is gone by the time a setter runs.
    const auto showItem = [](QAction* action) {
        return [action](const Item& item) {
            action->setText(item.text);
            action->setEnabled(item.enabled);
        };
    };
    const auto enable = [](QAction* action) { return [action](bool enabled) { action->setEnabled(enabled); }; };
    const auto check = [](QAction* action) { return [action](bool checked) { action->setChecked(checked); }; };
    m_values.bind(m_startStopRecording, &Values::startStop, showItem(m_startStopRecording));
    // Only the text varies; this command is never disabled here.
    m_values.bind(m_miniRecorder, &Values::miniRecorder, [this](const QString& text) { m_miniRecorder->setText(text); });
    m_values.bind(m_showInFileManager, &Values::showInFileManager, enable(m_showInFileManager));
    m_values.bind(m_rename, &Values::rename, enable(m_rename));
    m_values.bind(m_moveToTrash, &Values::moveToTrash, enable(m_moveToTrash));
    m_values.bind(m_playPause, &Values::playPause, showItem(m_playPause));
    m_values.bind(m_recordAutomatically, &Values::recordAutomatically, check(m_recordAutomatically));
    m_values.bind(m_transcribeAutomatically, &Values::transcribeAutomatically, check(m_transcribeAutomatically));
    m_values.bind(m_analyzeAutomatically, &Values::analyzeAutomatically, check(m_analyzeAutomatically));
    m_values.bind(m_creditLine, &Values::credit, [this](const std::optional<QString>& credit) {
        m_creditLine->setText(credit.value_or(QString()));
        m_creditLine->setVisible(credit.has_value());
    });
    m_values.bind(m_help, &Values::help, enable(m_help));
}

void ParleyminderCommands::update()
{
    m_values.update();
}

QString ParleyminderCommands::startStopTitle(const AppModel::RecorderState& state)
{
    // Every other kind gets the start title, the busy ones included.
    return state.kind == AppModel::RecorderState::Kind::recording ? tr("Stop Recording") : tr("Start Recording");
}

QString ParleyminderCommands::miniRecorderTitle(bool panelVisible)
{
    return panelVisible ? tr("Hide Mini Recorder") : tr("Show Mini Recorder");
}

void ParleyminderCommands::toggleRecording()
{
    // The state is read again: the menu may have been open across a change.
    if (m_model.state().kind == AppModel::RecorderState::Kind::recording)
        m_model.stopRecording();
    else
        m_model.startRecording();
}

// Calls the given method on the focused recording, and does nothing when there is none or it has
// been destroyed since.
void ParleyminderCommands::withFocused(void (FocusedRecording::*command)())
{
    // The focused recording decides: its published state may be a turn behind the focus.
    if (m_focused)
        (m_focused->*command)();
}

// A null entry is a divider.
QMenu* ParleyminderCommands::addMenu(QMenuBar& bar, const QString& title, const QList<QAction*>& actions)
{
    // The bar owns the menu, but adding an action doesn't hand it over: the actions stay children
    // of this object and can sit in several menus at once.
    QMenu* menu = bar.addMenu(title);
    for (QAction* item : actions) {
        if (item)
            menu->addAction(item);
        else
            menu->addSeparator();
    }
    return menu;
}

void ParleyminderCommands::installMenus(QMenuBar& bar, QMenu* transcriptMenu)
{
    // A missing update action has to be left out of the list, because addMenu() would turn its
    // null pointer into a divider.
    QList<QAction*> applicationItems{m_about};
    if (m_checkForUpdates)
        applicationItems.append(m_checkForUpdates);
    applicationItems += {nullptr, m_creditLine, m_addCredit, nullptr, m_settings, nullptr, m_quit};
    QMenu* application = addMenu(bar, tr("&Parleyminder"), applicationItems);
    // Up to date as it opens, not a turn of the event loop later.
    connect(application, &QMenu::aboutToShow, this, &ParleyminderCommands::update);
    addMenu(bar, tr("&File"),
            {m_transcribeAudioFile, m_openRecordingsFolder, m_showInFileManager, nullptr, m_rename, m_moveToTrash,
             nullptr, m_showActivityLogFile, m_clearActivityLog});
    QMenu* edit = bar.addMenu(tr("&Edit"));
    // A window's own Edit items (Undo, Redo) find the menu by its name.
    edit->setObjectName(QString::fromLatin1(kEditMenuName));
    edit->addMenu(tr("Find"))->addAction(m_searchRecordings);
    addMenu(bar, tr("&Recording"),
            {m_startStopRecording, nullptr, m_playPause, nullptr, m_recordAutomatically, m_transcribeAutomatically,
             m_analyzeAutomatically});
    // The bar doesn't take ownership of a menu passed in like this; it remains the caller's.
    if (transcriptMenu)
        bar.addMenu(transcriptMenu);
    // By default QMenu hides dividers at its start and end, so this one, and the first one in
    // Window, show only once further items stand beyond them.
    addMenu(bar, tr("&View"), {m_recorder, nullptr});
    addMenu(bar, tr("&Window"), {nullptr, m_mainWindow, m_miniRecorder, m_activity});
    addMenu(bar, tr("&Help"), {m_help});
    // Comes last, when the bar holds all the menus added here.
    MenuMnemonics::keep(bar);
}

} // namespace pm
