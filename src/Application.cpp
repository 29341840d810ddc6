#include "Application.h"

#include "ApplicationParts.h"
#include "Activity/ActivityLog.h"
#include "App/AppDelegate.h"
#include "App/FolderMigration.h"
#include "App/InstanceMessage.h"
#include "App/InstanceServer.h"
#include "App/LinkRouter.h"
#include "App/TurnWatch.h"
#include "Core/AppTranslator.h"
#include "Foundation/BackgroundRelease.h"
#include "Foundation/MainQueue.h"
#include "Platform/SingleInstance.h"
#include "Platform/UserDefaults.h"
#include "UI/AppIcon.h"
#include "UI/GraphicalSession.h"
#include "UI/KeyboardAccess.h"
#include "UI/ShellSurfaces.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace pm::Application {

namespace {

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

// The launch's links once launching has finished, and the shell told of it.
void connectLaunch(QApplication& app, ApplicationParts& parts)
{
    AppDelegate& delegate = parts.delegate();
    QObject::connect(&delegate, &AppDelegate::launched, &delegate, [&parts, &app] {
        parts.shell().applicationLaunched();
        parts.links().open(InstanceMessage::fromArguments(app.arguments().mid(1)).urls);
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
    // The parts, in the order they were always made: the first use of each makes it. All go
    // before this function returns, while everything their work reads still stands.
    ApplicationParts parts;
    parts.account();
    parts.mainWindow();
    parts.links();
    parts.delegate();
    parts.updater();
    parts.activity();
    parts.recorderPanel();
    QObject::connect(&server, &InstanceServer::messageReceived, &parts.delegate(), &AppDelegate::open);
    parts.shell();
    connectLaunch(app, parts);
    // Launching has finished once the event loop runs.
    QTimer::singleShot(0, &parts.delegate(), &AppDelegate::applicationDidFinishLaunching);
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
