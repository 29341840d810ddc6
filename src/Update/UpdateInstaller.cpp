/*
 * Downloads a release, checks it, unpacks it and puts it in the installed tree's place. prepare()
 * works in a folder of its own and goes in a fixed order: download, digest, signature, unpacking,
 * version, so nothing is unpacked before the digest and the signature match. The Staged value it
 * returns carries the app's path, that folder and the hold on it. install() swaps the staged app
 * with the installed tree and then removes the folder; relaunch() starts a detached shell that
 * opens the tree once a given process has ended.
 */
#include "Update/UpdateInstaller.h"

#include "Core/AppInfo.h"
#include "Foundation/Cancellation.h"
#include "Foundation/UUIDText.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/NoReplaceRename.h"
#include "Platform/Processes.h"
#include "Platform/ProgramFiles.h"
#include "Update/ArchiveExtraction.h"
#include "Update/ReleaseSignature.h"
#include "Core/TreeInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <spawn.h>
#include <unistd.h>

namespace pm {

namespace {

// Bytes read at a time for the digest: 1 MiB, so memory use doesn't grow with the archive.
constexpr qint64 kDigestChunk = 1024 * 1024;

// $1 the process to outlive, $2 the tree, $3 the opener.
constexpr char kRelaunchScript[] = R"(n=0
while kill -0 "$1" 2>/dev/null; do
  [ "$n" -ge %1 ] && exit 1
  sleep 0.2
  n=$((n + 1))
done
"$3" -f "$2/%2" || { sleep 1; "$3" -f "$2/%2"; })";

// A posix_spawn setting object, destroyed as it was made.
template <typename T, int (*make)(T*), int (*destroy)(T*)>
struct SpawnSetting {
    T value;
    SpawnSetting() { make(&value); }
    ~SpawnSetting() { destroy(&value); }
    // A copy would have the same underlying object destroyed twice.
    SpawnSetting(const SpawnSetting&) = delete;
    SpawnSetting& operator=(const SpawnSetting&) = delete;
};
using SpawnAttributes = SpawnSetting<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;
using SpawnFileActions
    = SpawnSetting<posix_spawn_file_actions_t, posix_spawn_file_actions_init, posix_spawn_file_actions_destroy>;

// Its own session, so that it outlives us and our terminal; default signal handling and an
// empty mask, whatever the program set.
void detach(SpawnAttributes& attributes, SpawnFileActions& actions)
{
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    // The signal set and the mask given below take effect only because their flags are set here.
    // Both are needed: ignored and blocked signals would otherwise be inherited across the exec.
    posix_spawnattr_setflags(&attributes.value, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setsigdefault(&attributes.value, &all);
    posix_spawnattr_setsigmask(&attributes.value, &none);
    posix_spawn_file_actions_addopen(&actions.value, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions.value, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions.value, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
}

QString parentOf(const QString& tree)
{
    // “/opt/App” gives “/opt”, but “/opt/App/” gives “/opt/App”, so the tree's path must come
    // without a final slash.
    return QFileInfo(tree).absolutePath();
}

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    // isFile() follows links, so a link to a program is ruled out by its own test.
    return info.isFile() && !info.isSymLink() && info.isExecutable();
}

bool isThisApp(const QString& folder, const QString& identifier)
{
    const std::optional<TreeInfo> info = TreeInfo::read(folder);
    return info && info->identifier == identifier
        && isExecutableFile(folder + QLatin1Char('/') + QLatin1String(UpdateInstaller::kExecutable));
}

QString findApp(const QString& folder, const QString& identifier)
{
    // Looks only at the folders directly below, sorted by name; when several match, the first by
    // name is taken.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (isThisApp(entry.absoluteFilePath(), identifier))
            return entry.absoluteFilePath();
    }
    throw UpdateError::appNotFound();
}

// Where the drive can't swap two folders in one step (NFS, FUSE): the installed tree steps aside
// beside itself, the new one takes its name, and the old one comes back when it can't; neither
// step replaces anything. Gives the old tree's place, to remove once the new one is in.
QString swapInTwoSteps(const UpdateInstaller::Staged& staged, const QString& tree)
{
    // The aside name keeps the same parent, so the rename stays on one disk, and the UUID keeps it
    // from meeting an earlier leftover: “/opt/App” steps aside to “/opt/.App-previous-” and the
    // UUID.
    const QString aside = parentOf(tree) + QStringLiteral("/.") + QFileInfo(tree).fileName()
                        + QStringLiteral("-previous-") + UUIDText::text(QUuid::createUuid());
    if (const int code = NoReplaceRename::rename(tree, aside))
        throw FileError(FileError::Operation::move, tree, code);
    // Nothing stands at the tree's path between the two renames, so a failure here first tries to
    // bring the old tree back. The error thrown keeps this rename's code, not that of the attempt
    // to go back.
    if (const int code = NoReplaceRename::rename(staged.app, tree)) {
        NoReplaceRename::rename(aside, tree);
        throw FileError(FileError::Operation::move, staged.app, code);
    }
    return aside;
}

QString archiveName(const AppRelease& release)
{
    return QStringLiteral("Parleyminder-%1.tar.gz").arg(release.version.version);
}

} // namespace

UpdateInstaller::Trust UpdateInstaller::Trust::compiledIn()
{
    return {QString::fromLatin1(AppInfo::updatePublicKey()), QString::fromLatin1(AppInfo::kIdentifier)};
}

void UpdateInstaller::checkVersion(const QString& tree, const QString& version)
{
    const std::optional<TreeInfo> info = TreeInfo::read(tree);
    // A tree whose version can't be read counts as “unknown” and so fails the comparison below,
    // with that word as the version found.
    const QString found = info && info->version ? *info->version
                                                //: The version of a downloaded app whose Info.json doesn't say
                                                : QCoreApplication::translate("UpdateInstaller", "unknown");
    if (found != version)
        throw UpdateError::wrongVersion(version, found);
}

QString UpdateInstaller::installedTree()
{
    return ProgramFiles::installedTree();
}

std::optional<UpdateError> UpdateInstaller::installationProblem(const QString& tree, const QString& publicKey)
{
    if (publicKey.isEmpty())
        return UpdateError::localBuild();
    const QString parent = parentOf(tree);
    // Replacing the tree changes its parent's entries, and the swap also moves the tree itself
    // into another folder, for which Linux wants write permission on the moved folder too. The
    // error names the parent in either case.
    if (::access(QFile::encodeName(tree).constData(), W_OK) != 0
        || ::access(QFile::encodeName(parent).constData(), W_OK) != 0)
        return UpdateError::notReplaceable(parent);
    return std::nullopt;
}

UpdateInstaller::Staged UpdateInstaller::prepare(const AppRelease& release, const QString& tree,
                                                 HTTPTransport& transport, const Progress& progress,
                                                 const Verifying& verifying, const Trust& trust)
{
    if (trust.publicKey.isEmpty())
        throw UpdateError::localBuild();
    UpdateWorkFolder::sweep(tree);
    const std::shared_ptr<const UpdateWorkFolder> hold = UpdateWorkFolder::make(tree);
    const QString folder = hold->path();
    // From here on an exception or a cancel removes the work folder. The guard is declared after
    // hold, so it runs while the hold still exists.
    auto removal = qScopeGuard([&] { Files::removeTree(folder); });

    const QString archive = folder + QLatin1Char('/') + archiveName(release);
    ArchiveDownload::run(release.url, archive, transport, progress);
    if (verifying)
        verifying();
    const QString digest = sha256(archive);
    // sha256() gives lower-case hex and the comparison is exact, so release.sha256 has to be in
    // lower case as well.
    if (digest != release.sha256)
        throw UpdateError::checksumMismatch();
    // Takes the digest computed from the file on disk, which ties the signature to the bytes that
    // are unpacked next.
    ReleaseSignature::verify(release, digest, trust.identifier, trust.publicKey);
    Cancellation::check();

    // The work folder serves both as the place to unpack in and as the place the found app is
    // moved to.
    const QString app
        = extractApp(archive, folder, trust.identifier, folder, unpackLimits(release, QFileInfo(archive).size()));
    QFile::remove(archive);
    Cancellation::check();
    // The signature covers the version the release states; this checks that the app inside the
    // archive states the same one.
    checkVersion(app, release.version.version);
    // The folder now belongs to the Staged value, and install() removes it.
    removal.dismiss();
    return {release, app, folder, hold};
}

void UpdateInstaller::install(const Staged& staged, const QString& tree)
{
    // The exchange is one step, so the tree's path always holds either the old or the new copy.
    // Afterwards the old tree sits at staged.app, inside the work folder, and goes with it below.
    if (::renameat2(AT_FDCWD, QFile::encodeName(staged.app).constData(), AT_FDCWD, QFile::encodeName(tree).constData(),
                    RENAME_EXCHANGE)
        != 0) {
        // Saved at once, since a later call may change errno.
        const int code = errno;
        if (!NoReplaceRename::isRefusedFlag(code))
            throw FileError(FileError::Operation::move, staged.app, code);
        // The old tree stands beside the new one here, outside the work folder, so it needs a
        // removal of its own.
        Files::removeTree(swapInTwoSteps(staged, tree));
    }
    Files::removeTree(staged.folder);
}

pid_t UpdateInstaller::relaunch(const QString& tree, pid_t pid, const QString& opener)
{
    // The first arg() fills the number of probes, the second both places of the executable's name.
    // The shell sleeps 0.2 seconds between probes, so a limit of 50, say, would give up after
    // about 10 seconds without opening anything.
    const QByteArray script
        = QString::fromLatin1(kRelaunchScript).arg(kRelaunchProbes).arg(QLatin1String(kExecutable)).toUtf8();
    // These arrays need names: the argument list holds bare pointers into them until the spawn
    // returns.
    const QByteArray pidText = QByteArray::number(pid);
    const QByteArray treePath = QFile::encodeName(tree);
    const QByteArray openerPath = QFile::encodeName(opener);
    // The paths go in as arguments, not as script text, so spaces and quotes in them aren't parsed
    // by the shell. The second “sh” becomes $0, which makes the process id $1.
    const char* arguments[] = {"sh", "-c", script.constData(), "sh", pidText.constData(), treePath.constData(),
                               openerPath.constData(), nullptr};
    SpawnAttributes attributes;
    SpawnFileActions actions;
    detach(attributes, actions);
    pid_t child = 0;
    const int failure = ::posix_spawn(&child, "/bin/sh", &actions.value, &attributes.value,
                                      const_cast<char* const*>(arguments), environ);
    // posix_spawn returns its error code instead of setting errno. It tells only whether the shell
    // started; what the script does later isn't seen here.
    if (failure != 0)
        throw Processes::LaunchFailure(QString::fromLocal8Bit(std::strerror(failure)));
    return child;
}

QString UpdateInstaller::sha256(const QString& file)
{
    const FileDescriptor descriptor = FileDescriptor::openRegularFile(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(kDigestChunk, Qt::Uninitialized);
    while (true) {
        // A read may give fewer bytes than asked, so only the first got bytes are hashed; 0 is the
        // end of the file, and a read broken off by a signal is tried again.
        const ssize_t got = ::read(descriptor.get(), chunk.data(), size_t(chunk.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileError(FileError::Operation::read, file, errno);
        if (got == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), got));
    }
    return QString::fromLatin1(hash.result().toHex());
}

ArchiveExtraction::Limits UpdateInstaller::unpackLimits(const AppRelease& release, qint64 archiveSize)
{
    // The size the release states goes before the one measured on disk; a negative one counts as 0
    // and so gets the floors.
    const qint64 size = std::max<qint64>(0, release.size.value_or(archiveSize));
    // Dividing first keeps the product from overflowing. With a ratio of 10 and a floor of 1,000
    // MB, say, a 50 MB archive may unpack to 1,000 MB and a 200 MB one to 2,000 MB.
    const qint64 bytes = size > std::numeric_limits<qint64>::max() / kUnpackRatio
                           ? std::numeric_limits<qint64>::max()
                           : std::max(kUnpackFloor, size * kUnpackRatio);
    return {bytes, std::max(kEntriesFloor, size / kArchiveBytesPerEntry)};
}

QString UpdateInstaller::extractApp(const QString& archive, const QString& into, const QString& identifier,
                                    const QString& unpackIn, const ArchiveExtraction::Limits& limits)
{
    // A fresh subfolder, so that findApp() sees only what came out of this archive.
    const QString unpack = unpackIn + QLatin1Char('/') + QLatin1String(kUnpackFolderPrefix)
                         + UUIDText::text(QUuid::createUuid());
    Files::makePrivateFolder(unpack);
    const auto removal = qScopeGuard([&] { Files::removeTree(unpack); });
    ArchiveExtraction::unpack(archive, unpack, limits);
    const QString found = findApp(unpack, identifier);
    const QString moved = into + QLatin1Char('/') + QFileInfo(found).fileName();
    // The app has to leave the subfolder before the return, when the guard removes whatever else
    // the archive held.
    Files::move(found, moved);
    return moved;
}

} // namespace pm
