#pragma once
// One run of the built program's self-check mode to its end: its status and the lines it
// printed on standard output. Header-only; the test's thread.

#include "Support/ProgramCopy.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace pm::test {

struct SelfTestRun {
    int status = -1;  // -1 when the program didn't end normally
    QStringList lines;
};

// Runs "parleyminder --self-test" with the arguments in the environment.
inline SelfTestRun runSelfTest(const QProcessEnvironment& environment, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), QStringList{QStringLiteral("--self-test")} + arguments);
    // A whole suite under the sanitizers on a loaded machine: a guard against a hang.
    process.waitForFinished(10 * kPatienceMs);
    SelfTestRun run;
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (run.lines.last().isEmpty())
        run.lines.removeLast();
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    return run;
}

} // namespace pm::test
