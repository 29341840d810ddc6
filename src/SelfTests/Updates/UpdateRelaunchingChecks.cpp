#include "SelfTests/Updates/UpdateRelaunchingChecks.h"

#include "Platform/TextFiles.h"
#include "SelfTests/Updates/ReapedChild.h"
#include "Update/UpdateInstaller.h"

#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace pm {

namespace {

// Refuses its first call, as a busy desktop may; writes its arguments, one a line, after that.
constexpr char kFakeOpener[] = R"(#!/bin/sh
folder=$(dirname "$0")
if [ ! -e "$folder/refused-once" ]; then touch "$folder/refused-once"; exit 1; fi
printf '%s\n' "$@" > "$folder/opened.txt")";

// The exit status, or the negated signal that ended it.
int waitForRelaunch(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -errno;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace

void UpdateRelaunchingChecks::checkRelaunching()
{
    SelfTest::SuiteRun::title(QStringLiteral("Relaunching"));
    const QString opener = path(QStringLiteral("fake-open"));
    TextFiles::writeAtomically(opener, QString::fromLatin1(kFakeOpener));
    makeExecutable(opener);
    const QString tree = path(QStringLiteral("Parleyminder"));

    // Stands for the running program, which the relaunch must outlive.
    const ReapedChild app(QStringLiteral("sleep"), {QStringLiteral("0.6")});
    QElapsedTimer clock;
    clock.start();
    const int status = waitForRelaunch(UpdateInstaller::relaunch(tree, app.pid(), opener));
    const double elapsed = double(clock.elapsed()) / 1000;
    const bool alive = ::kill(app.pid(), 0) == 0;

    check(elapsed >= 0.5 && !alive, QStringLiteral("the relaunch waits for the app to quit"),
          QString::asprintf("%.2f s", elapsed));
    const QString opened = QStringLiteral("-f\n") + tree + QLatin1Char('/') + QLatin1String(UpdateInstaller::kExecutable)
                         + QLatin1Char('\n');
    check(TextFiles::readUTF8(path(QStringLiteral("opened.txt"))) == opened,
          QStringLiteral("then opens the app, again after a refusal"));
    check(status == 0, QStringLiteral("and exits cleanly"), QStringLiteral("status %1").arg(status));
}

} // namespace pm
