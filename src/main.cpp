// Entry point of the application (libexec/parleyminder), which the launcher (launcher.cpp) becomes:
// the self-check mode, help or the version, a hand-over to the copy that already runs, or the
// application.

#include "Application.h"
#include "CommandLineInformation.h"
#include "Launch.h"
#include "Foundation/MainQueue.h"
#include "Platform/AddressSpaceHandOver.h"
#include "Platform/SingleInstance.h"
#include "Platform/UserDefaultsStore.h"
#include "SelfTests/SelfTestSuites.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>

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

// The mode the arguments ask for, and its status.
int runMode(int argc, char** argv)
{
    // Every suite of user defaults is written by the time this goes.
    pm::UserDefaultsStore defaults;
    if (pm::Launch::asksForSelfTest(argc, argv))
        runSelfTest(argc, argv);
    if (const pm::Launch::Information information = pm::Launch::asksForInformation(argc, argv);
        information != pm::Launch::Information::none)
        return pm::CommandLineInformation::answer(information);
    if (pm::SingleInstance::shared().anotherCopyRuns())
        return pm::Launch::handOver(argc, argv);
    return pm::Application::run(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt takes the first thread that asks it for its thread for the main thread: this one asks
    // before any of ours starts (the user defaults' writer names itself at once), or Qt would
    // refuse to run the application's events here.
    QThread::currentThread();
    const int status = runMode(argc, argv);
    // Whoever waits for the process hears of its end before the system has taken its memory back.
    pm::AddressSpaceHandOver::handOver();
    return status;
}
