#pragma once
// Turns a release from the feed into a verified copy of the installed tree beside the running
// one, swaps the two, and starts the new copy once the running process has quit. The
// installed tree is the folder holding bin/parleyminder and Info.json. No state of its own:
// a Staged value and its work folder live between the steps.
// prepare runs on a worker thread (its current task cancels it); the rest on the main thread.

#include "Update/AppRelease.h"
#include "Update/ArchiveDownload.h"
#include "Update/UpdateError.h"

#include <functional>
#include <optional>
#include <sys/types.h>

namespace pm {
class HTTPTransport;
}

namespace pm::UpdateInstaller {

inline constexpr char kExecutable[] = "bin/parleyminder";
inline constexpr char kWorkFolderPrefix[] = ".Parleyminder-update-";  // beside the installed tree
inline constexpr char kUnpackFolderPrefix[] = "Parleyminder-update-"; // + a UUID, where it unpacks
inline constexpr char kOpener[] = "/usr/bin/setsid";
inline constexpr int kRelaunchProbes = 1500;  // of 0.2 s each
// An archive may unpack to this many times its size, and to this many bytes whatever its size.
inline constexpr qint64 kUnpackRatio = 20;
inline constexpr qint64 kUnpackFloor = 1LL << 30;

// A verified new tree waiting in its work folder. Whoever holds it owns the folder: install
// removes it, and a value that is dropped is dropped by removing folder.
struct Staged {
    AppRelease release;
    QString app;     // the new tree, inside folder
    QString folder;  // the work folder
    bool operator==(const Staged&) const = default;
};

// Who a new copy must come from.
struct Trust {
    QString publicKey;   // Base64 of the raw Ed25519 key; empty: a local build
    QString identifier;  // what its Info.json must say

    // This build's compiled-in key and identifier.
    static Trust compiledIn();
};

using Progress = ArchiveDownload::Progress;
using Verifying = std::function<void()>;

// The installed tree of the running program: the folder above the launcher's folder (bin).
QString installedTree();

// Why the tree can't be replaced: a local build (no key), or a tree or parent folder this
// user can't write (notReplaceable with the parent's path). None when it can.
std::optional<UpdateError> installationProblem(const QString& tree, const QString& publicKey);

// Makes a private work folder beside the tree, downloads the archive into it, checks its
// digest and signature before anything is unpacked, unpacks it and finds the new tree with the
// release's version. Every failure, a cancel included, removes the work folder and is thrown:
// UpdateError, CancellationError, FileError or the transport's URLError.
Staged prepare(const AppRelease& release, const QString& tree, HTTPTransport& transport, const Progress& progress,
               const Verifying& verifying, const Trust& trust);

// Makes prepare's private work folder (kWorkFolderPrefix + a random suffix, 0700) beside the
// tree, never taking anything already there. Throws FileError.
QString makeWorkFolder(const QString& tree);

// Throws UpdateError::wrongVersion unless the tree's Info.json states the version ("unknown"
// found when it states none).
void checkVersion(const QString& tree, const QString& version);

// Swaps the staged tree with the installed one in one step, then removes the work folder,
// which holds the old tree by then. Throws FileError; the staged value then stays the caller's.
void install(const Staged& staged, const QString& tree);

// Starts a detached shell in its own session that waits for the process to end (up to
// kRelaunchProbes probes), then runs `opener -f <tree>/bin/parleyminder`, once more after 1 s
// when that fails. Standard streams on /dev/null. Returns its process id, not waited for.
// Throws Processes::LaunchFailure.
pid_t relaunch(const QString& tree, pid_t pid, const QString& opener = QString::fromLatin1(kOpener));

// 64 lower-case hexadecimal digits; reads 1 MiB at a time. Throws FileError.
QString sha256(const QString& file);

// How many bytes the release's archive may unpack to: kUnpackRatio times the size the feed
// declares (else the downloaded archive's), at least kUnpackFloor.
qint64 unpackLimit(const AppRelease& release, qint64 archiveSize);

// Unpacks the archive into a new folder named kUnpackFolderPrefix + a UUID inside unpackIn,
// finds the first top-level folder (hidden ones skipped) whose Info.json names the identifier
// and which holds an executable bin/parleyminder, and moves it into `into` under its own name;
// the unpack folder goes in every case. Entries adding up to more than `limit` bytes, or more
// than the disk has room for, are refused before anything is written. Returns the moved
// tree's path. Throws UpdateError::appNotFound, UpdateError::tool for a refused entry,
// UpdateError::tooLarge, UpdateError::diskFull, FileError.
QString extractApp(const QString& archive, const QString& into, const QString& identifier, const QString& unpackIn,
                   qint64 limit);

} // namespace pm::UpdateInstaller
