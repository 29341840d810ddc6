#pragma once
// Turns a release from the feed into a verified copy of the installed tree beside the running
// one, swaps the two, and starts the new copy once the running process has quit. The
// installed tree is the folder holding bin/parleyminder and Info.json. No state of its own:
// a Staged value and its work folder live between the steps.
// prepare runs on a worker thread (its current task cancels it); the rest on the main thread.

#include "Update/AppRelease.h"
#include "Update/ArchiveDownload.h"
#include "Update/ArchiveExtraction.h"
#include "Update/UpdateError.h"
#include "Update/UpdateWorkFolder.h"

#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace pm {
class HTTPTransport;
}

namespace pm::UpdateInstaller {

inline constexpr char kExecutable[] = "bin/parleyminder";
inline constexpr char kUnpackFolderPrefix[] = "Parleyminder-update-"; // + a UUID, where it unpacks
inline constexpr char kOpener[] = "/usr/bin/setsid";
inline constexpr int kRelaunchProbes = 1500;  // of 0.2 s each
// An archive may unpack to this many times its size, and to this many bytes whatever its size.
inline constexpr qint64 kUnpackRatio = 20;
inline constexpr qint64 kUnpackFloor = 1LL << 30;
// An archive may hold an entry for each tar header its size could hold unpacked, and this many
// entries whatever its size: a release's own files compress to far more than that each.
inline constexpr qint64 kArchiveBytesPerEntry = 512;
inline constexpr qint64 kEntriesFloor = 10'000;

// A verified new tree waiting in its work folder. Whoever holds it owns the folder: install
// removes it, and a value that is dropped is dropped by removing folder. The folder stays held
// against sweeps while a copy of the value lives.
struct Staged {
    AppRelease release;
    QString app;     // the new tree, inside folder
    QString folder;  // the work folder
    std::shared_ptr<const UpdateWorkFolder> hold;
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

// Sweeps the work folders of updates that no process holds any more, makes a private work
// folder beside the tree, downloads the archive into it, checks its digest and signature
// before anything is unpacked, unpacks it and finds the new tree with the release's version.
// Every failure, a cancel included, removes the work folder and is thrown: UpdateError,
// CancellationError, FileError or the transport's URLError.
Staged prepare(const AppRelease& release, const QString& tree, HTTPTransport& transport, const Progress& progress,
               const Verifying& verifying, const Trust& trust);

// Throws UpdateError::wrongVersion unless the tree's Info.json states the version ("unknown"
// found when it states none).
void checkVersion(const QString& tree, const QString& version);

// Swaps the staged tree with the installed one in one step, then removes the work folder,
// which holds the old tree by then. On a drive that can't swap in one step, the installed tree
// moves aside (a hidden folder beside it), the new one takes its place and the old one is
// removed; the old one comes back when the new one can't go in. Throws FileError; the staged
// value then stays the caller's.
void install(const Staged& staged, const QString& tree);

// Starts a detached shell in its own session that waits for the process to end (up to
// kRelaunchProbes probes), then runs `opener -f <tree>/bin/parleyminder`, once more after 1 s
// when that fails. Standard streams on /dev/null. Returns its process id, not waited for.
// Throws Processes::LaunchFailure.
pid_t relaunch(const QString& tree, pid_t pid, const QString& opener = QString::fromLatin1(kOpener));

// 64 lower-case hexadecimal digits; reads 1 MiB at a time. Throws FileError.
QString sha256(const QString& file);

// What the release's archive may unpack to, from the size the feed declares (else the
// downloaded archive's): kUnpackRatio times that many bytes, at least kUnpackFloor; an entry
// for each kArchiveBytesPerEntry bytes, at least kEntriesFloor.
ArchiveExtraction::Limits unpackLimits(const AppRelease& release, qint64 archiveSize);

// Unpacks the archive into a new folder named kUnpackFolderPrefix + a UUID inside unpackIn,
// finds the first top-level folder (hidden ones skipped) whose Info.json names the identifier
// and which holds an executable bin/parleyminder, and moves it into `into` under its own name;
// the unpack folder goes in every case. Entries past the limits, or more than the disk has
// room for, are refused before anything is written. Returns the moved tree's path. Throws
// UpdateError::appNotFound, UpdateError::tool for a refused entry, UpdateError::tooLarge,
// UpdateError::tooManyFiles, UpdateError::diskFull, UpdateError::noRoomForFiles, FileError.
QString extractApp(const QString& archive, const QString& into, const QString& identifier, const QString& unpackIn,
                   const ArchiveExtraction::Limits& limits);

} // namespace pm::UpdateInstaller
