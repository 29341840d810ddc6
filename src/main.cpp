// Entry point of the application (libexec/parleyminder), which the launcher (launcher.cpp) becomes:
// the self-check mode, a hand-over to the copy that already runs, or the application.

#include "Launch.h"
#include "Account/AccountSheet.h"
#include "Account/ParleyminderAccountModel.h"
#include "Activity/ActivityLog.h"
#include "App/AppDelegate.h"
#include "App/AppModel.h"
#include "App/FolderMigration.h"
#include "App/InstanceServer.h"
#include "App/LinkRouter.h"
#include "App/RecordingRoad.h"
#include "Foundation/MainQueue.h"
#include "MainWindow/AnalysisStates.h"
#include "MainWindow/AccountToolbarButton.h"
#include "MainWindow/MainWindowController.h"
#include "Models/ModelCatalog.h"
#include "Platform/SingleInstance.h"
#include "Platform/UserDefaults.h"
#include "SpeakerNaming/SpeakerNamingView.h"
#include "UI/ActivityWindowController.h"
#include "UI/AppIcon.h"
#include "UI/DiagnosticsView.h"
#include "UI/MenuBarContent.h"
#include "UI/MicrophonePicker.h"
#include "UI/ParleyminderCommands.h"
#include "UI/RecorderPanelController.h"
#include "UI/ShellSurfaces.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// The self-check runner's status; no suite exists to run yet.
int runSelfTest()
{
    std::fputs("usage: parleyminder --self-test --<suite>: no self-check suites are built\n", stderr);
    return 2;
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
    QApplication::setWindowIcon(pm::AppIcon::icon());
    QApplication::setQuitOnLastWindowClosed(false);
    // Folders of the former product name move before anything reads or writes them.
    pm::FolderMigration::runAtLaunch();
    pm::InstanceServer server;
    server.listen(pm::SingleInstance::shared().socketPath());
    keepActivityUntilQuit(app);
    // The road needs its model and the model the road's operations: the model comes first, the
    // road attaches itself before the model starts. Both live as long as the process: quitting
    // never waits for their workers (a transcription, a recording's start).
    static pm::AppModel* const processModel = new pm::AppModel(pm::AppModel::Services::standard());
    pm::AppModel& model = *processModel;
    pm::AnalysisStates::shared().follow(model);
    // Each window fills in its entries as it is made; what is handed out forwards to them.
    pm::AppWindows windows;
    pm::ParleyminderAccountModel account(pm::ParleyminderGateway(), pm::CredentialStore::system(),
                                         pm::ModelCatalog::shared(), pm::ParleyminderAccountModel::Services::standard(windows));
    // The menus read the main window's shown recording from launch on; the window itself is
    // made on its first show.
    pm::ShellSurfaces* shellSurfaces = nullptr;
    pm::MainWindowController::Services windowServices = pm::MainWindowController::Services::standard(model);
    windowServices.installMenus = [&shellSurfaces](QMenuBar& bar) {
        if (shellSurfaces)
            shellSurfaces->commands().installMenus(bar);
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
    pm::MainWindowController mainWindow(model, pm::AnalysisStates::shared(), std::move(windowServices));
    mainWindow.fill(windows);
    pm::RecordingRoad::Services roadServices = pm::RecordingRoad::Services::standard();
    roadServices.recordingRenamed = [&mainWindow](const QList<pm::RecordingFiles::Move>& moves, const QString& from,
                                                  const pm::RecordingLibrary::Item& item) {
        mainWindow.recordingRenamed(moves, from, item);
    };
    static pm::RecordingRoad* const processRoad = new pm::RecordingRoad(model, std::move(roadServices));
    pm::RecordingRoad& road = *processRoad;
    road.attachToModel();
    pm::LinkRouter links(pm::AppWindows::forwarding(windows), account.actions());
    pm::AppDelegate::Services services = pm::AppDelegate::Services::standard();
    services.surfaces.openURLs = [&links](const QStringList& urls) { links.open(urls); };
    services.surfaces.startAccountModel = [&account, &model] { account.start(model.settings(), model); };
    services.surfaces.showMainWindow = [&mainWindow] { mainWindow.show(); };
    pm::AppDelegate delegate(model, std::move(services));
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
    if (pm::Launch::asksForSelfTest(argc, argv)) {
        const int status = runSelfTest();
        std::fflush(nullptr);
        // Nothing of the application was made, so nothing is left to tear down.
        std::_Exit(status);
    }
    if (pm::SingleInstance::shared().anotherCopyRuns())
        return pm::Launch::handOver(argc, argv);
    return runApplication(argc, argv);
}
