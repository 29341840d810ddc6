// A copy of the program caught in the middle of an update, for the update checks to kill: makes
// the work folder beside the tree and downloads into it (a copy of the archive), then unpacks
// the archive there as an update does, and stops itself (SIGSTOP) the moment its unpacking has
// written that many bytes to one file: files may grow no further (RLIMIT_FSIZE), and the write
// that would is told so by SIGXFSZ. Prints the work folder's path before it unpacks.
//   update_unpack_probe <tree> <archive> <bytes>

#include "Core/AppInfo.h"
#include "Update/UpdateInstaller.h"
#include "Update/UpdateWorkFolder.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>

namespace {

void stopHere(int)
{
    ::raise(SIGSTOP);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: update_unpack_probe <tree> <archive> <bytes>\n");
        return 2;
    }
    using namespace pm;
    const QString tree = QFile::decodeName(argv[1]);
    const QString archive = QFile::decodeName(argv[2]);
    const std::shared_ptr<const UpdateWorkFolder> hold = UpdateWorkFolder::make(tree);
    const QString downloaded = hold->path() + QStringLiteral("/Parleyminder-0.3.0.tar.gz");
    if (!QFile::copy(archive, downloaded))
        return 1;
    std::printf("%s\n", QFile::encodeName(hold->path()).constData());
    std::fflush(stdout);

    std::signal(SIGXFSZ, stopHere);
    const rlimit limit{rlim_t(std::stoll(argv[3])), RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    UpdateInstaller::extractApp(downloaded, hold->path(), QString::fromLatin1(AppInfo::kIdentifier), hold->path(),
                                UpdateInstaller::unpackLimits({}, QFileInfo(downloaded).size()));
    std::printf("unpacked\n");
    return 0;
}
