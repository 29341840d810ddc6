/*
 * Makes the program's long-lived objects on demand and connects them. The constructor makes only
 * the published states and the model; each getter makes its part on first use, keeps it in a
 * member and returns that same one from then on. What a part needs at construction is fetched
 * through other getters, which settles the order; what it needs later goes in as lambdas that call
 * a getter when they run. This lets parts refer to each other, as updater and delegate do, without
 * each having to exist before the other.
 */
#include "ApplicationParts.h"

#include "Account/AccountSettingsSection.h"
#include "Account/AccountSheet.h"
#include "Account/ParleyminderAccountModel.h"
#include "Activity/ActivityLog.h"
#include "App/AppDelegate.h"
#include "App/AppModel.h"
#include "App/LinkRouter.h"
#include "App/RecordingRoad.h"
#include "Library/DroppedAudioFiles.h"
#include "MainWindow/Frame/AccountToolbarButton.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/EditedCopies/FindReplaceSheet.h"
#include "MainWindow/Frame/MainWindowController.h"
#include "MainWindow/Recorder/RecorderRow.h"
#include "MainWindow/Recorder/RecorderView.h"
#include "MainWindow/Frame/RecordingDetailPart.h"
#include "MainWindow/Transcript/SubtitleExport.h"
#include "MainWindow/EditedCopies/TranscriptEditSheet.h"
#include "MainWindow/Frame/TranscriptMenu.h"
#include "Models/ModelCatalog.h"
#include "Platform/UserDefaults.h"
#include "Settings/SettingsWindow.h"
#include "Settings/UpdaterSource.h"
#include "SpeakerNaming/SpeakerNamingView.h"
#include "UI/ActivityWindowController.h"
#include "UI/DiagnosticsView.h"
#include "UI/MicrophonePicker.h"
#include "UI/ParleyminderCommands.h"
#include "UI/RecorderPanelController.h"
#include "UI/ShellSurfaces.h"
#include "Update/Updater.h"

#include <QMenuBar>

namespace pm {

namespace {

// The sheets the main window opens over a recording.
void addSheets(MainWindowView::Parts& parts, AppModel& model, AppWindows& windows, ParleyminderAccountModel& account)
{
    // The sheet closing takes the window's request back by itself.
    parts.account = [&account, &model, &windows](const std::function<void()>&, QWidget* parent) {
        return static_cast<QDialog*>(new AccountSheet(account, windows, parent));
    };
    parts.nameSpeakers = [](const QString& transcript, const QString& recording,
                            const MainWindowView::Parts::RevisionsFinish& finish, QWidget* parent) {
        return static_cast<QDialog*>(new SpeakerNamingView(transcript, recording, finish, parent));
    };
    parts.editedCopy = [](const QString& transcript, const QString& recording,
                          const MainWindowView::Parts::EditFinish& finish, QWidget* parent) {
        return static_cast<QDialog*>(
            new TranscriptEditSheet(transcript, recording, finish, TranscriptEditSheet::Services::standard(), parent));
    };
    parts.findReplace = [](const RecordingLibrary::Item& item, const std::function<bool()>& canChange,
                           const MainWindowView::Parts::RevisionsFinish& finish, QWidget* parent) {
        return static_cast<QDialog*>(
            new FindReplaceSheet(item, canChange, finish, FindReplaceSheet::Services::standard(), parent));
    };
}

// The recorder's pane and row above the recordings, over the window's navigation and dropped files.
void addRecorder(MainWindowView::Parts& parts, AppModel& model, RecordingRoad& road, AppWindows& windows,
                 ParleyminderAccountModel& account, MainWindowController& controller)
{
    // Runs when the window asks for the pane, so the captured references must live as long as the
    // parts can be called. The operations work on the same model and road as those of the recorder
    // panel.
    parts.recorderPane = [&model, &road, &account, &windows, &controller](QWidget* parent) {
        return static_cast<QWidget*>(new RecorderView({model, controller.navigation(), controller.dropped(), account},
                                                      RecorderOperations::standard(model, road),
                                                      RecorderPanelServices::standard(windows), parent));
    };
    parts.recorderRow = [&model, &controller](QWidget* parent) {
        // Pane and row share the controller's one set of dropped files; the row takes its clock
        // from there as well.
        DroppedAudioFiles& dropped = controller.dropped();
        return static_cast<QWidget*>(new RecorderRow(model, dropped, controller.navigation(), dropped.clock(), {}, parent));
    };
}

} // namespace

ApplicationParts::ApplicationParts()
{
    // Filled in completely before the model takes the services over by move. The lambdas hold
    // `this`, so this object must stay at its address. They lead to getters that read m_model, so
    // the model must not call them while it is still being constructed.
    AppModel::Services services = AppModel::Services::standard();
    services.panel.show = [this] { recorderPanel().show(); };
    // A panel never made has nothing to order out.
    services.panel.orderOut = [this] {
        if (m_recorderPanel)
            m_recorderPanel->orderOut();
    };
    // Once the parts go, the model has no recorder to make: the road is gone or going.
    services.recorder = [this]() -> AppModel::Recorder* { return m_going ? nullptr : &road(); };
    // Made before the model, which refers to them; the road and the recorder panel are later given
    // their own portions.
    m_states = std::make_unique<PublishedStates>();
    m_model = std::make_unique<AppModel>(std::move(services), *m_states);
}

ApplicationParts::~ApplicationParts()
{
    // The destructor's body runs before the first member is destroyed. Without the flag, a late
    // request for the recorder could make a new road among parts already going.
    m_going = true;
}

ParleyminderAccountModel& ApplicationParts::account()
{
    if (!m_account)
        m_account = std::make_unique<ParleyminderAccountModel>(ParleyminderGateway(), CredentialStore::system(),
                                                               ModelCatalog::shared(), m_model->settings(),
                                                               ParleyminderAccountModel::Services::standard(*this));
    return *m_account;
}

AnalysisStates& ApplicationParts::analyses()
{
    // Made over the model's states as they are then, it follows each change.
    if (!m_analyses)
        m_analyses = std::make_unique<AnalysisStates>(*m_model);
    return *m_analyses;
}

MainWindowController& ApplicationParts::mainWindow()
{
    if (m_mainWindow)
        return *m_mainWindow;
    AppModel& model = *m_model;
    MainWindowController::Services services = MainWindowController::Services::standard(model);
    // Must not run before m_mainWindow is set: on its first use shell() asks mainWindow() for the
    // focused recording, and that would make a second controller.
    services.installMenus = [this](QMenuBar& bar, MainWindowController& controller) {
        shell().commands().installMenus(bar, new TranscriptMenu(controller.focusedRecording(), m_model->settings(),
                                                                ModelCatalog::shared(), *this, &bar));
    };
    // Asking for the parts makes the account and the road if they don't exist yet. The controller
    // comes in as an argument, so nothing here has to call mainWindow() for it.
    services.parts = [this](MainWindowController& controller) {
        MainWindowView::Parts parts;
        parts.detail = RecordingDetailPart::make(*m_model, *this, controller);
        parts.accountButton = [this](QWidget* parent) {
            return new AccountToolbarButton(account(), [this] { showAccountSheet(); }, parent);
        };
        addSheets(parts, *m_model, *this, account());
        addRecorder(parts, *m_model, road(), *this, account(), controller);
        return parts;
    };
    services.focused.exportSubtitles = [](const QString& document, const RecordingLibrary::Item& recording,
                                          MainWindowNavigation& navigation) {
        SubtitleExport::exportDocument(document, recording.url, navigation);
    };
    m_mainWindow = std::make_unique<MainWindowController>(model, analyses(), std::move(services));
    return *m_mainWindow;
}

RecordingRoad& ApplicationParts::road()
{
    if (m_road)
        return *m_road;
    RecordingRoad::Services services = RecordingRoad::Services::standard();
    // A window not yet made has no list to follow the rename.
    services.recordingRenamed = [this](const QList<RecordingFiles::Move>& moves, const QString& from,
                                       const RecordingLibrary::Item& item) {
        if (m_mainWindow)
            m_mainWindow->recordingRenamed(moves, from, item);
    };
    m_road = std::make_unique<RecordingRoad>(*m_model, m_states->recorder, services);
    return *m_road;
}

LinkRouter& ApplicationParts::links()
{
    // The account's actions are needed at construction, so making the router also makes the
    // account model.
    if (!m_links)
        m_links = std::make_unique<LinkRouter>(*this, account().actions());
    return *m_links;
}

Updater& ApplicationParts::updater()
{
    // An update quits the way the quit command does. The delegate is looked up only at that
    // moment, because its own services call updater() in turn.
    if (!m_updater)
        m_updater = Updater::standard(*m_model, [this] { delegate().requestQuit(AppDelegate::QuitSource::command); });
    return *m_updater;
}

AppDelegate& ApplicationParts::delegate()
{
    if (m_delegate)
        return *m_delegate;
    // Each surface calls its getter when it is used, so making the delegate makes no window,
    // router or updater. A link opened before there is a router makes one then.
    AppDelegate::Services services = AppDelegate::Services::standard();
    services.surfaces.startUpdater = [this] { updater().start(); };
    services.surfaces.openURLs = [this](const QStringList& urls) { links().open(urls); };
    services.surfaces.startAccountModel = [this] { account().start(*m_model); };
    services.surfaces.showMainWindow = [this] { mainWindow().show(); };
    m_delegate = std::make_unique<AppDelegate>(*m_model, std::move(services));
    return *m_delegate;
}

SettingsWindow& ApplicationParts::settingsWindow()
{
    if (m_settingsWindow)
        return *m_settingsWindow;
    // Comes before the window and is kept in a member, because the window's parts get only a plain
    // pointer to it.
    m_updates = std::make_unique<UpdaterSource>(updater());
    ParleyminderAccountModel& signIn = account();
    // Reads the state at each call, so the answer follows a later sign-in or sign-out.
    const auto signedIn = [&signIn] { return signIn.state().kind == ParleyminderAccountModel::State::Kind::signedIn; };
    const auto accountSection = [this, &signIn](QWidget* parent) {
        return static_cast<QWidget*>(new AccountSettingsSection(signIn, parent));
    };
    m_settingsWindow = std::make_unique<SettingsWindow>(
        SettingsNavigation::shared(), SettingsWindow::Parts::standard(m_model->settings(), ModelCatalog::shared(),
                                                                      m_updates.get(), signedIn, accountSection));
    return *m_settingsWindow;
}

ActivityWindowController& ApplicationParts::activity()
{
    // The diagnostics view isn't made here but each time the window calls the function, over the
    // model as it is then.
    if (!m_activity)
        m_activity = std::make_unique<ActivityWindowController>(
            ActivityLog::shared(), UserDefaults::standard(),
            [this](QWidget* parent) { return new DiagnosticsView(*m_model, parent); });
    return *m_activity;
}

RecorderPanelController& ApplicationParts::recorderPanel()
{
    // The model's panel.show service leads here too, so showing the panel can be what makes it.
    // Its operations need the road, which is therefore made first.
    if (!m_recorderPanel)
        m_recorderPanel = std::make_unique<RecorderPanelController>(
            *m_model, m_states->panel, RecorderOperations::standard(*m_model, road()), RecorderPanelServices::standard(*this),
            UserDefaults::standard());
    return *m_recorderPanel;
}

// Making the shell first makes the account and the main window, whose actions and focused
// recording it takes right away. Updater and delegate are reached only when their functions are
// called.
ShellSurfaces& ApplicationParts::shell()
{
    if (m_shell)
        return *m_shell;
    ShellSurfaces::Services services;
    services.windows = this;
    services.account = account().actions();
    // A plain pointer into the main window's controller, so the controller must stay as long as
    // the shell uses it.
    services.focused = &mainWindow().focusedRecording();
    services.checkForUpdates = [this] { updater().checkNow(); };
    services.quit = [this] { delegate().requestQuit(AppDelegate::QuitSource::command); };
    services.microphones = [this](QMenu& menu) { MicrophonePicker::fill(menu, *m_model, m_model->settings()); };
    m_shell = std::make_unique<ShellSurfaces>(*m_model, std::move(services));
    return *m_shell;
}

// From here on, calls that open or steer a window go through the getter of the part concerned, so
// the first one may also make that part.
void ApplicationParts::showMainWindow()
{
    mainWindow().show();
}

void ApplicationParts::showRecording(const QString& recording)
{
    mainWindow().show(recording);
}

// The same call as showRecording() but for the second argument, which asks for the speakers.
void ApplicationParts::showSpeakers(const QString& recording)
{
    mainWindow().show(recording, true);
}

void ApplicationParts::showAnswer(const QString& recording, const QUuid& promptID)
{
    mainWindow().showAnswer(recording, promptID);
}

void ApplicationParts::browseTranscriptionModels(const QString& recording)
{
    mainWindow().browseTranscriptionModels(recording);
}

void ApplicationParts::showSettings()
{
    settingsWindow().present();
}

void ApplicationParts::showActivity(const std::optional<ActivityFilter>& filter)
{
    activity().show(filter);
}

void ApplicationParts::showAccountSheet()
{
    mainWindow().showAccountSheet();
}

void ApplicationParts::transcribeAudioFiles()
{
    mainWindow().transcribeAudioFiles();
}

void ApplicationParts::focusSearch()
{
    mainWindow().focusSearch();
}

void ApplicationParts::showRecorder()
{
    mainWindow().showRecorder();
}

// The log's file and its clearing also go through the window's controller, so either call makes it
// even if the window was never opened.
void ApplicationParts::showActivityLogFile()
{
    activity().showLogFile();
}

void ApplicationParts::clearActivityLog()
{
    activity().clearLog();
}

} // namespace pm
