// Entry point: the application, or (later) the self-check mode.

#include "Activity/ActivityLog.h"
#include "App/FolderMigration.h"
#include "Foundation/MainQueue.h"

#include <QApplication>
#include <cstdio>

namespace {

// The launch steps that exist so far.
void launch(QApplication& app)
{
    // Making the shared log starts loading the history of earlier launches.
    pm::ActivityLog& log = pm::ActivityLog::shared();
    // A history that arrived before the application existed had no main loop to go to.
    log.publishPending();
    // What was recorded up to the quit must be on disk before the process ends.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &log, [&log] { log.waitUntilWritten(); },
                     Qt::DirectConnection);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    pm::MainQueue::markMainThread();
    // Folders of the former product name move before anything reads or writes them.
    pm::FolderMigration::runAtLaunch();
    launch(app);
    std::fputs("Parleyminder: the application shell is not built yet.\n", stderr);
    pm::ActivityLog::shared().waitUntilWritten();
    return 0;
}
