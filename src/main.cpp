// Entry point of the application (libexec/parleyminder), which the launcher (launcher.cpp) becomes:
// the self-check mode, a hand-over to the copy that already runs, or the application.

#include "Launch.h"
#include "SelfTestSuites.h"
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
#include "Core/AppTranslator.h"
#include "Foundation/MainQueue.h"
#include "Library/DroppedAudioFiles.h"
#include "MainWindow/AnalysisStates.h"
#include "MainWindow/AccountToolbarButton.h"
#include "MainWindow/FindReplaceSheet.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/RecorderRow.h"
#include "MainWindow/RecorderView.h"
#include "MainWindow/RecordingDetailView.h"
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
#include <cstdlib>
#include <memory>

namespace {

// The self-check mode: an application object for the suites' Qt objects, never shown (a terminal
// has no display) and never run; suites turn its loop themselves where they wait. The process
// ends with the status while the application still exists: what a suite left running (a worker
// past its time limit) is neither waited for nor left without its application.
[[noreturn]] void runSelfTest(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    QApplication app(argc, argv);
    pm::MainQueue::markMainThread();
    const int status = pm::SelfTest::run(arguments, pm::selfTestSuites());
    std::fflush(nullptr);
    std::_Exit(status);
}

void keepActivityUntilQuit(QApplication& app)
{
    // Making the shared log starts loading the history of earlier launches.
    pm::ActivityLog& log = pm::ActivityLog::shared();
    // A history that arrived before the application existed had no main loop to go to.
    log.publishPending();
    // What was recorded up to the quit must be on disk before the process ends.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &log, [&log] { log.waitUntilWritten(); },
                     Qt::DirectConnection);
}

int runApplication(int argc, char** argv)
{
    // The Mini Recorder floats and places itself, which Wayland leaves to the compositor.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    pm::MainQueue::markMainThread();
    pm::AppTranslator::install();
    QApplication::setWindowIcon(pm::AppIcon::icon());
    QApplication::setQuitOnLastWindowClosed(false);
    // Folders of the former product name move before anything reads or writes them.
    pm::FolderMigration::runAtLaunch();
    pm::InstanceServer server;
    server.listen(pm::SingleInstance::shared().socketPath());
    keepActivityUntilQuit(app);
    // The road needs its model and the model the road's operations: the model comes first, the
    // road attaches itself before the model starts. Both go before this function returns: the
    // work they started is stopped and joined while everything it reads still stands.
    pm::AppModel model(pm::AppModel::Services::standard());
    pm::AnalysisStates::shared().follow(model);
    // Each window fills in its entries as it is made; what is handed out forwards to them.
    pm::AppWindows windows;
    pm::ParleyminderAccountModel account(pm::ParleyminderGateway(), pm::CredentialStore::system(),
                                         pm::ModelCatalog::shared(), pm::ParleyminderAccountModel::Services::standard(windows));
    // The menus read the main window's shown recording from launch on; the window itself is
    // made on its first show.
    pm::ShellSurfaces* shellSurfaces = nullptr;
    pm::MainWindowController::Services windowServices = pm::MainWindowController::Services::standard(model);
    // The window's parts are made on its first show, once the controller exists.
    pm::MainWindowController* controller = nullptr;
    windowServices.installMenus = [&shellSurfaces, &controller, &model, &windows](QMenuBar& bar) {
        if (shellSurfaces)
            shellSurfaces->commands().installMenus(
                bar, new pm::TranscriptMenu(controller->focusedRecording(), model.settings(),
                                            pm::ModelCatalog::shared(), pm::AppWindows::forwarding(windows), &bar));
    };
    windowServices.parts.detail = [&controller, &model, &windows](const pm::RecordingLibrary::Item& item,
                                                                   QWidget* parent) {
        pm::RecordingDetailServices services =
            pm::RecordingDetailServices::standard(model, pm::AppWindows::forwarding(windows));
        services.exportSubtitles = [controller](const QString&, const pm::RecordingLibrary::Item&,
                                                pm::MainWindowNavigation&) {
            controller->focusedRecording().exportSubtitles();
        };
        return new pm::RecordingDetailView(item,
                                           {controller->navigation(), controller->library(), controller->player(),
                                            controller->transcriptions(), controller->search(), controller->actions()},
                                           std::move(services), parent);
    };
    windowServices.parts.accountButton = [&account, &windows](QWidget* parent) {
        return new pm::AccountToolbarButton(account, [&windows] { windows.showAccountSheet(); }, parent);
    };
    // The sheet closing takes the window's request back by itself.
    windowServices.parts.account = [&account, &model, &windows](const std::function<void()>&, QWidget* parent) {
        return static_cast<QDialog*>(
            new pm::AccountSheet(account, model.settings(), pm::AppWindows::forwarding(windows), parent));
    };
    windowServices.parts.nameSpeakers = [](const QString& transcript, const QString& recording,
                                           const pm::MainWindowView::Parts::RevisionsFinish& finish, QWidget* parent) {
        return static_cast<QDialog*>(new pm::SpeakerNamingView(transcript, recording, finish, parent));
    };
    windowServices.parts.editedCopy = [](const QString& transcript, const QString& recording,
                                         const pm::MainWindowView::Parts::EditFinish& finish, QWidget* parent) {
        return static_cast<QDialog*>(new pm::TranscriptEditSheet(transcript, recording, finish,
                                                                 pm::TranscriptEditSheet::Services::standard(), parent));
    };
    windowServices.parts.findReplace = [](const pm::RecordingLibrary::Item& item, const std::function<bool()>& canChange,
                                          const pm::MainWindowView::Parts::RevisionsFinish& finish, QWidget* parent) {
        return static_cast<QDialog*>(
            new pm::FindReplaceSheet(item, canChange, finish, pm::FindReplaceSheet::Services::standard(), parent));
    };
    windowServices.focused.exportSubtitles = [](const QString& document, const pm::RecordingLibrary::Item& recording,
                                                pm::MainWindowNavigation& navigation) {
        pm::SubtitleExport::exportDocument(document, recording.url, navigation);
    };
    // The recorder's pane needs the road, which exists by the window's first show.
    pm::RecordingRoad* recorderRoad = nullptr;
    windowServices.parts.recorderPane = [&model, &account, &windows, &controller, &recorderRoad](QWidget* parent) {
        return static_cast<QWidget*>(new pm::RecorderView(
            {model, controller->navigation(), controller->dropped(), account},
            pm::RecorderOperations::standard(model, *recorderRoad),
            pm::RecorderPanelServices::standard(pm::AppWindows::forwarding(windows)), parent));
    };
    windowServices.parts.recorderRow = [&model, &controller](QWidget* parent) {
        pm::DroppedAudioFiles& dropped = controller->dropped();
        return static_cast<QWidget*>(
            new pm::RecorderRow(model, dropped, controller->navigation(), dropped.clock(), {}, parent));
    };
    pm::MainWindowController mainWindow(model, pm::AnalysisStates::shared(), std::move(windowServices));
    controller = &mainWindow;
    mainWindow.fill(windows);
    pm::RecordingRoad::Services roadServices = pm::RecordingRoad::Services::standard();
    roadServices.recordingRenamed = [&mainWindow](const QList<pm::RecordingFiles::Move>& moves, const QString& from,
                                                  const pm::RecordingLibrary::Item& item) {
        mainWindow.recordingRenamed(moves, from, item);
    };
    pm::RecordingRoad road(model, std::move(roadServices));
    road.attachToModel();
    recorderRoad = &road;
    pm::LinkRouter links(pm::AppWindows::forwarding(windows), account.actions());
    std::unique_ptr<pm::Updater> updater;
    pm::AppDelegate::Services services = pm::AppDelegate::Services::standard();
    services.surfaces.startUpdater = [&updater] { updater->start(); };
    services.surfaces.openURLs = [&links](const QStringList& urls) { links.open(urls); };
    services.surfaces.startAccountModel = [&account, &model] { account.start(model.settings(), model); };
    services.surfaces.showMainWindow = [&mainWindow] { mainWindow.show(); };
    pm::AppDelegate delegate(model, std::move(services));
    updater = pm::Updater::standard(model, [&delegate] { delegate.requestQuit(pm::AppDelegate::QuitSource::command); });
    pm::UpdaterSource updates(*updater);
    // Settings is made on its first show and lives until the end; closing it hides it.
    std::unique_ptr<pm::SettingsWindow> settingsWindow;
    windows.showSettings = [&settingsWindow, &account, &model, &updates] {
        if (!settingsWindow) {
            const auto signedIn = [&account] {
                return account.state().kind == pm::ParleyminderAccountModel::State::Kind::signedIn;
            };
            const auto accountSection = [&account, &model](QWidget* parent) {
                return static_cast<QWidget*>(new pm::AccountSettingsSection(account, model.settings(), parent));
            };
            settingsWindow = std::make_unique<pm::SettingsWindow>(
                pm::SettingsNavigation::shared(),
                pm::SettingsWindow::Parts::standard(model.settings(), pm::ModelCatalog::shared(), &updates, signedIn,
                                                    accountSection));
        }
        settingsWindow->present();
    };
    pm::ActivityWindowController activity(pm::ActivityLog::shared(), pm::UserDefaults::standard(),
                                          [&model](QWidget* parent) { return new pm::DiagnosticsView(model, parent); });
    activity.fill(windows);
    pm::RecorderPanelController recorderPanel(model, pm::RecorderOperations::standard(model, road),
                                              pm::RecorderPanelServices::standard(pm::AppWindows::forwarding(windows)),
                                              pm::UserDefaults::standard());
    model.setPanel([&recorderPanel] { recorderPanel.show(); }, [&recorderPanel] { recorderPanel.orderOut(); });
    QObject::connect(&server, &pm::InstanceServer::messageReceived, &delegate, &pm::AppDelegate::open);
    pm::ShellSurfaces::Services shellServices;
    shellServices.windows = pm::AppWindows::forwarding(windows);
    shellServices.account = account.actions();
    shellServices.focused = &mainWindow.focusedRecording();
    shellServices.checkForUpdates = [&updater] { updater->checkNow(); };
    shellServices.quit = [&delegate] { delegate.requestQuit(pm::AppDelegate::QuitSource::command); };
    shellServices.microphones = [&model](QMenu& menu) { pm::MicrophonePicker::fill(menu, model, model.settings()); };
    pm::ShellSurfaces shell(model, std::move(shellServices));
    shellSurfaces = &shell;
    // The menus show the credit: they follow the account.
    QObject::connect(&account, &pm::ParleyminderAccountModel::changed, &shell.commands(), [&shell] {
        shell.commands().update();
        shell.menuBarContent().update();
    });
    QObject::connect(&delegate, &pm::AppDelegate::launched, &delegate, [&shell, &links, &app] {
        shell.applicationLaunched();
        links.open(pm::InstanceMessage::fromArguments(app.arguments().mid(1)).urls);
    });
    // Launching has finished once the event loop runs.
    QTimer::singleShot(0, &delegate, &pm::AppDelegate::applicationDidFinishLaunching);
    const int status = app.exec();
    pm::ActivityLog::shared().waitUntilWritten();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (pm::Launch::asksForSelfTest(argc, argv))
        runSelfTest(argc, argv);
    if (pm::SingleInstance::shared().anotherCopyRuns())
        return pm::Launch::handOver(argc, argv);
    return runApplication(argc, argv);
}
