// Entry point of the program users run: a later launch hands its arguments to the copy that
// runs; any other launch becomes the application (ProgramFiles::applicationFor) in the same
// process. It links only what the hand-over needs: loading the application's
// libraries is most of the application's start, and a later launch needs none of them.

#include "Launch.h"
#include "Platform/ProgramFiles.h"
#include "Platform/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Replaces this process with the application, with the same arguments (the program's name
// too) and environment; returns only when that fails.
int becomeApplication(char** argv)
{
    // The real path: a link to the program (~/.local/bin/parleyminder) leads to its own folder.
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QByteArray path = QFile::encodeName(pm::ProgramFiles::applicationFor(folder));
    execv(path.constData(), argv);
    std::fprintf(stderr, "parleyminder: can't start %s: %s\n", path.constData(), std::strerror(errno));
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    // Help and the version come from this copy, whichever runs.
    if (!pm::Launch::asksForSelfTest(argc, argv)
        && pm::Launch::asksForInformation(argc, argv) == pm::Launch::Information::none) {
        pm::SingleInstance& instance = pm::SingleInstance::shared();
        if (instance.anotherCopyRuns())
            return pm::Launch::handOver(argc, argv);
        // The application takes the lock itself: held by this process, which it is about to
        // become, the lock would look like another copy's.
        instance.release();
    }
    return becomeApplication(argv);
}
