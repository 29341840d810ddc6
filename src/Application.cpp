#include "Application.h"

#include "Account/AccountSettingsSection.h"
#include "Account/AccountSheet.h"
#include "Account/ParleyminderAccountModel.h"
#include "Activity/ActivityLog.h"
#include "App/AppDelegate.h"
#include "App/AppModel.h"
#include "App/FolderMigration.h"
#include "App/InstanceServer.h"
#include "App/LinkRouter.h"
#include "App/RecordingRoad.h"
#include "App/TurnWatch.h"
#include "Core/AppTranslator.h"
#include "Foundation/BackgroundRelease.h"
#include "Foundation/MainQueue.h"
#include "Library/DroppedAudioFiles.h"
#include "MainWindow/AccountToolbarButton.h"
#include "MainWindow/AnalysisStates.h"
#include "MainWindow/FindReplaceSheet.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/RecorderRow.h"
#include "MainWindow/RecorderView.h"
#include "MainWindow/RecordingDetailPart.h"
#include "MainWindow/SubtitleExport.h"
#include "MainWindow/TranscriptEditSheet.h"
#include "MainWindow/TranscriptMenu.h"
#include "Models/ModelCatalog.h"
#include "Platform/SingleInstance.h"
#include "Platform/UserDefaults.h"
#include "Settings/SettingsWindow.h"
#include "Settings/UpdaterSource.h"
#include "SpeakerNaming/SpeakerNamingView.h"
#include "UI/ActivityWindowController.h"
#include "UI/AppIcon.h"
#include "UI/DiagnosticsView.h"
#include "UI/GraphicalSession.h"
#include "UI/KeyboardAccess.h"
#include "UI/MenuBarContent.h"
#include "UI/MicrophonePicker.h"
#include "UI/ParleyminderCommands.h"
#include "UI/RecorderPanelController.h"
#include "UI/ShellSurfaces.h"
#include "Update/Updater.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace pm::Application {

namespace {

// Objects the main window's parts use once it is first shown, which exist only after its services
// were given.
struct MadeLater {
    MainWindowController* controller = nullptr;
    RecordingRoad* road = nullptr;
    ShellSurfaces* shell = nullptr;
};

void startApplication()
{
    // The Mini Recorder floats and places itself, which Wayland leaves to the compositor.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void setUpApplication()
{
    MainQueue::markMainThread();
    AppTranslator::install();
    QApplication::setWindowIcon(AppIcon::icon());
    QApplication::setQuitOnLastWindowClosed(false);
    KeyboardAccess::install();
    // Folders of the former product name move before anything reads or writes them.
    FolderMigration::runAtLaunch();
}

void keepActivityUntilQuit(QApplication& app)
{
    // Making the shared log starts loading the history of earlier launches.
    ActivityLog& log = ActivityLog::shared();
    // A history that arrived before the application existed had no main loop to go to.
    log.publishPending();
    // What was recorded up to the quit must be on disk before the process ends.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &log, [&log] { log.waitUntilWritten(); },
                     Qt::DirectConnection);
}

// The sheets the main window opens over a recording.
void addSheets(MainWindowView::Parts& parts, AppModel& model, AppWindows& windows, ParleyminderAccountModel& account)
{
    // The sheet closing takes the window's request back by itself.
    parts.account = [&account, &model, &windows](const std::function<void()>&, QWidget* parent) {
        return static_cast<QDialog*>(new AccountSheet(account, model.settings(), AppWindows::forwarding(windows), parent));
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

// The recorder's pane and row above the recordings; the pane needs the road.
void addRecorder(MainWindowView::Parts& parts, AppModel& model, AppWindows& windows, ParleyminderAccountModel& account,
                 const MadeLater& later)
{
    parts.recorderPane = [&model, &account, &windows, &later](QWidget* parent) {
        return static_cast<QWidget*>(new RecorderView({model, later.controller->navigation(), later.controller->dropped(), account},
                                                      RecorderOperations::standard(model, *later.road),
                                                      RecorderPanelServices::standard(AppWindows::forwarding(windows)), parent));
    };
    parts.recorderRow = [&model, &later](QWidget* parent) {
        DroppedAudioFiles& dropped = later.controller->dropped();
        return static_cast<QWidget*>(
            new RecorderRow(model, dropped, later.controller->navigation(), dropped.clock(), {}, parent));
    };
}

MainWindowController::Services mainWindowServices(AppModel& model, AppWindows& windows,
                                                  ParleyminderAccountModel& account, const MadeLater& later)
{
    MainWindowController::Services services = MainWindowController::Services::standard(model);
    // The menus read the main window's shown recording from launch on.
    services.installMenus = [&later, &model, &windows](QMenuBar& bar) {
        if (later.shell)
            later.shell->commands().installMenus(
                bar, new TranscriptMenu(later.controller->focusedRecording(), model.settings(), ModelCatalog::shared(),
                                        AppWindows::forwarding(windows), &bar));
    };
    services.parts.detail = RecordingDetailPart::make(model, windows, later.controller);
    services.parts.accountButton = [&account, &windows](QWidget* parent) {
        return new AccountToolbarButton(account, [&windows] { windows.showAccountSheet(); }, parent);
    };
    addSheets(services.parts, model, windows, account);
    addRecorder(services.parts, model, windows, account, later);
    services.focused.exportSubtitles = [](const QString& document, const RecordingLibrary::Item& recording,
                                          MainWindowNavigation& navigation) {
        SubtitleExport::exportDocument(document, recording.url, navigation);
    };
    return services;
}

RecordingRoad::Services roadServices(MainWindowController& mainWindow)
{
    RecordingRoad::Services services = RecordingRoad::Services::standard();
    services.recordingRenamed = [&mainWindow](const QList<RecordingFiles::Move>& moves, const QString& from,
                                              const RecordingLibrary::Item& item) {
        mainWindow.recordingRenamed(moves, from, item);
    };
    return services;
}

AppDelegate::Services delegateServices(AppModel& model, ParleyminderAccountModel& account,
                                       MainWindowController& mainWindow, LinkRouter& links,
                                       const std::unique_ptr<Updater>& updater)
{
    AppDelegate::Services services = AppDelegate::Services::standard();
    services.surfaces.startUpdater = [&updater] { updater->start(); };
    services.surfaces.openURLs = [&links](const QStringList& urls) { links.open(urls); };
    services.surfaces.startAccountModel = [&account, &model] { account.start(model.settings(), model); };
    services.surfaces.showMainWindow = [&mainWindow] { mainWindow.show(); };
    return services;
}

// Settings is made on its first show and lives until the end; closing it hides it.
std::function<void()> settingsShower(std::unique_ptr<SettingsWindow>& window, AppModel& model,
                                     ParleyminderAccountModel& account, UpdaterSource& updates)
{
    return [&window, &account, &model, &updates] {
        if (!window) {
            const auto signedIn = [&account] {
                return account.state().kind == ParleyminderAccountModel::State::Kind::signedIn;
            };
            const auto accountSection = [&account, &model](QWidget* parent) {
                return static_cast<QWidget*>(new AccountSettingsSection(account, model.settings(), parent));
            };
            window = std::make_unique<SettingsWindow>(
                SettingsNavigation::shared(),
                SettingsWindow::Parts::standard(model.settings(), ModelCatalog::shared(), &updates, signedIn,
                                                accountSection));
        }
        window->present();
    };
}

ShellSurfaces::Services shellServices(AppModel& model, AppWindows& windows, ParleyminderAccountModel& account,
                                      MainWindowController& mainWindow, AppDelegate& delegate,
                                      const std::unique_ptr<Updater>& updater)
{
    ShellSurfaces::Services services;
    services.windows = AppWindows::forwarding(windows);
    services.account = account.actions();
    services.focused = &mainWindow.focusedRecording();
    services.checkForUpdates = [&updater] { updater->checkNow(); };
    services.quit = [&delegate] { delegate.requestQuit(AppDelegate::QuitSource::command); };
    services.microphones = [&model](QMenu& menu) { MicrophonePicker::fill(menu, model, model.settings()); };
    return services;
}

void connectShell(QApplication& app, ShellSurfaces& shell, ParleyminderAccountModel& account, AppDelegate& delegate,
                  LinkRouter& links)
{
    // The menus show the credit: they follow the account.
    QObject::connect(&account, &ParleyminderAccountModel::changed, &shell.commands(), [&shell] {
        shell.commands().update();
        shell.menuBarContent().update();
    });
    QObject::connect(&delegate, &AppDelegate::launched, &delegate, [&shell, &links, &app] {
        shell.applicationLaunched();
        links.open(InstanceMessage::fromArguments(app.arguments().mid(1)).urls);
    });
}

} // namespace

int run(int argc, char** argv)
{
    startApplication();
    // Qt would abort without a display.
    if (const std::optional<QString> problem = GraphicalSession::problem()) {
        std::fprintf(stderr, "parleyminder: %s\n", problem->toLocal8Bit().constData());
        return 1;
    }
    QApplication app(argc, argv);
    setUpApplication();
    const TurnWatch turns;
    InstanceServer server;
    server.listen(SingleInstance::shared().socketPath());
    keepActivityUntilQuit(app);
    // The road needs its model and the model the road's operations: the model comes first, the
    // road attaches itself before the model starts. Both go before this function returns: the
    // work they started is stopped and joined while everything it reads still stands.
    AppModel model(AppModel::Services::standard());
    AnalysisStates::shared().follow(model);
    // Each window fills in its entries as it is made; what is handed out forwards to them.
    AppWindows windows;
    ParleyminderAccountModel account(ParleyminderGateway(), CredentialStore::system(), ModelCatalog::shared(),
                                     ParleyminderAccountModel::Services::standard(windows));
    // The main window and its parts are made on its first show.
    MadeLater later;
    MainWindowController mainWindow(model, AnalysisStates::shared(), mainWindowServices(model, windows, account, later));
    later.controller = &mainWindow;
    mainWindow.fill(windows);
    RecordingRoad road(model, roadServices(mainWindow));
    road.attachToModel();
    later.road = &road;
    LinkRouter links(AppWindows::forwarding(windows), account.actions());
    std::unique_ptr<Updater> updater;
    AppDelegate delegate(model, delegateServices(model, account, mainWindow, links, updater));
    updater = Updater::standard(model, [&delegate] { delegate.requestQuit(AppDelegate::QuitSource::command); });
    UpdaterSource updates(*updater);
    std::unique_ptr<SettingsWindow> settingsWindow;
    windows.showSettings = settingsShower(settingsWindow, model, account, updates);
    ActivityWindowController activity(ActivityLog::shared(), UserDefaults::standard(),
                                       [&model](QWidget* parent) { return new DiagnosticsView(model, parent); });
    activity.fill(windows);
    RecorderPanelController recorderPanel(model, RecorderOperations::standard(model, road),
                                          RecorderPanelServices::standard(AppWindows::forwarding(windows)),
                                          UserDefaults::standard());
    model.setPanel([&recorderPanel] { recorderPanel.show(); }, [&recorderPanel] { recorderPanel.orderOut(); });
    QObject::connect(&server, &InstanceServer::messageReceived, &delegate, &AppDelegate::open);
    ShellSurfaces shell(model, shellServices(model, windows, account, mainWindow, delegate, updater));
    later.shell = &shell;
    connectShell(app, shell, account, delegate, links);
    // Launching has finished once the event loop runs.
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    const int status = app.exec();
    // The windows and models go next: what they let go of is left to the system, which takes a
    // huge transcript's memory back at once.
    BackgroundRelease::keepUntilExit();
    ActivityLog::shared().waitUntilWritten();
    // Settings set up to the quit, even in its last turn, are on disk before the process ends.
    UserDefaults::waitUntilAllWritten();
    return status;
}

} // namespace pm::Application
