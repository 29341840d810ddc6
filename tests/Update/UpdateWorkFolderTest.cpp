// The work folders of updates: held by the copy that made them for as long as it runs, and
// swept by a later launch once nothing holds them, also after a copy killed mid-unpack; only
// the sweeping user's own folders that nobody else can write go, for root and for a user.

#include "Support/BuiltProgram.h"
#include "Support/ForkedChild.h"
#include "Support/ProgramCopy.h"
#include "Support/SpinUntil.h"
#include "UpdateFixtures.h"
#include "Update/UpdateInstaller.h"
#include "Update/UpdateWorkFolder.h"
#include "ZeroEntryArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <poll.h>
#include <grp.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pm;

namespace {

// 64 MiB of zeros, 67,108,864 bytes, and a stop at 4 MiB, 4,194,304 bytes. The wide gap leaves the
// unpacking clearly begun and clearly unfinished when the probe stops.
constexpr qint64 kZeros = 64 << 20;
constexpr qint64 kStopAt = 4 << 20;

// Hidden is needed because the work folders and their .held files start with a dot, and System
// because it also lists broken links. Sorting by name lets the result be compared with a sorted
// list.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The probe, stopped by itself in the middle of unpacking the archive beside the tree: the
// work folder it printed, and its process until it is killed.
class StoppedUnpacker {
public:
    StoppedUnpacker(const QString& tree, const QString& archive)
    {
        int out[2];
        // With O_CLOEXEC neither pipe end stays open in the spawned program. The copy that dup2
        // puts on its standard output doesn't inherit the flag and is the only one left there.
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The encoded paths stay in named variables because the argument array only points into
        // them until the spawn.
        const QByteArray treePath = QFile::encodeName(tree);
        const QByteArray archivePath = QFile::encodeName(archive);
        const QByteArray bytes = QByteArray::number(kStopAt);
        const char* arguments[] = {PM_UPDATE_UNPACK_PROBE, treePath.constData(), archivePath.constData(),
                                   bytes.constData(), nullptr};
        EXPECT_EQ(::posix_spawn(&m_pid, PM_UPDATE_UNPACK_PROBE, &actions, nullptr, const_cast<char* const*>(arguments),
                                environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's write end is closed by now, so a probe that dies without printing gives end
        // of file at once instead of a wait until the timeout.
        m_folder = readLine(out[0]);
        ::close(out[0]);
        int status = 0;
        // WUNTRACED makes waitpid() return when the child stops as well as when it ends; without
        // it this would wait forever for a probe that stopped itself.
        EXPECT_EQ(::waitpid(m_pid, &status, WUNTRACED), m_pid);
        m_stopped = WIFSTOPPED(status);
        // It ended instead of stopping and has been reaped, so its number may be given to another
        // process. Forgetting it keeps kill() from signalling a stranger.
        if (!m_stopped)
            m_pid = 0;
    }
    // Two objects with the same process number would both kill and reap it, so copying is ruled
    // out.
    StoppedUnpacker(const StoppedUnpacker&) = delete;
    StoppedUnpacker& operator=(const StoppedUnpacker&) = delete;
    // A stopped process doesn't end by itself; without this it would outlive a test that leaves
    // early on a failed assertion.
    ~StoppedUnpacker() { kill(); }

    const QString& folder() const { return m_folder; }
    bool isStopped() const { return m_stopped; }

    // SIGKILL; whether that is how it ended.
    bool kill()
    {
        // Makes a second call harmless, such as the destructor's after a test has already killed
        // the process.
        if (m_pid <= 0)
            return false;
        ::kill(m_pid, SIGKILL);
        // SIGKILL ends even a stopped process and gives it no chance to tidy up. Waiting for it
        // means that its open files are closed, and whatever it held through them released, before
        // this returns.
        int status = 0;
        const bool killed = ::waitpid(m_pid, &status, 0) == m_pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        m_pid = 0;
        return killed;
    }

private:
    static QString readLine(int fd)
    {
        QByteArray line;
        char byte = 0;
        while (!line.endsWith('\n')) {
            pollfd ready{fd, POLLIN, 0};
            // Time running out, an error and end of file all end the loop, and what has been read
            // so far is returned. The time limit applies to each byte, not to the whole line.
            if (::poll(&ready, 1, test::kPatienceMs) != 1 || ::read(fd, &byte, 1) != 1)
                break;
            line.append(byte);
        }
        return QFile::decodeName(line.trimmed());
    }

    // Zero means there is no process left to kill or reap.
    pid_t m_pid = 0;
    QString m_folder;
    bool m_stopped = false;
};

// An installed tree whose launcher and application are the built program's, as a user's
// installation has them; linked where they can be, copied where they can't.
void installBuiltProgram(const QString& tree)
{
    // ASSERT_TRUE returns without a value, so this function has to stay void.
    ASSERT_TRUE(QDir().mkpath(tree + "/bin/libexec"));
    const std::pair<const char*, QString> files[] = {{PM_PARLEYMINDER_PROGRAM, tree + "/bin/parleyminder"},
                                                      {PM_PARLEYMINDER_APPLICATION, tree + "/bin/libexec/parleyminder"}};
    for (const auto& [built, installed] : files) {
        // A hard link fails when the build folder and the temporary folder are on different file
        // systems. QFile::copy() takes the permissions along, so the copy can still be executed.
        if (::link(built, QFile::encodeName(installed).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(built), installed)) << installed.toStdString();
        }
    }
}

TEST(UpdateWorkFolder, ASweepRemovesOnlyTheWorkFoldersNoProcessHolds)
{
    const QTemporaryDir root;
    const QString prefix = root.path() + "/prefix";
    const QString tree = prefix + "/parleyminder";
    test::makeTree(tree, "0.2.0");
    // The target of the link case below. A sweep that followed the link would empty this folder,
    // which lies outside the prefix.
    const QString outside = root.path() + "/outside";
    test::writeFileIn(outside + "/kept", "kept");

    // Made before the table, because its last row takes this folder's name, and kept in scope to
    // the end, because the hold lasts only as long as the pointer.
    const std::shared_ptr<const UpdateWorkFolder> held = UpdateWorkFolder::make(tree);
    // Each kept row misses one condition: it is a link, a plain file, differs in letter case,
    // lacks the leading dot, or is held. A folder without a .held file is swept like one whose
    // file nobody holds.
    const struct {
        QString name;
        std::function<void(const QString& path)> make;
        bool swept;
    } cases[] = {
        {".Parleyminder-update-unlocked", [](const QString& path) { test::writeFileIn(path + "/.held", {}); }, true},
        // Killed before its lock was made, or made by a copy that made none.
        {".Parleyminder-update-lockless",
         [](const QString& path) { test::writeFileIn(path + "/Parleyminder-update-1/Parleyminder/Info.json", "{}"); },
         true},
        {".Parleyminder-update-link", [&](const QString& path) { QFile::link(outside, path); }, false},
        {".Parleyminder-update-file", [](const QString& path) { test::writeFileIn(path, "a file"); }, false},
        {".parleyminder-UPDATE-case", [](const QString& path) { QDir().mkpath(path); }, false},
        {"Parleyminder-update-visible", [](const QString& path) { QDir().mkpath(path); }, false},
        {QFileInfo(held->path()).fileName(), [](const QString&) {}, false},
    };
    for (const auto& c : cases) {
        c.make(prefix + "/" + c.name);
        // Whatever the umask: a folder others could write is never swept.
        if (c.swept) {
            ASSERT_TRUE(QFile::setPermissions(prefix + "/" + c.name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
    }

    // The swept list has full paths because sweep() returns paths; the kept list has bare names
    // because entriesOf() does. The installed tree itself is always among the kept.
    QStringList swept;
    QStringList kept{"parleyminder"};
    for (const auto& c : cases) {
        if (c.swept)
            swept.append(prefix + "/" + c.name);
        else
            kept.append(c.name);
    }
    std::sort(kept.begin(), kept.end());
    std::sort(swept.begin(), swept.end());

    QStringList removed = UpdateWorkFolder::sweep(tree);
    // Sorted so that the test doesn't depend on the order in which the sweep finds the folders.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, swept);
    EXPECT_EQ(entriesOf(prefix), kept);
    EXPECT_EQ(entriesOf(outside), QStringList{"kept"}) << "a link is never followed";
    EXPECT_EQ(entriesOf(held->path()), QStringList{".held"}) << "the folder held is kept whole";
}

TEST(UpdateWorkFolder, AFolderIsHeldUntilTheLastCopyOfItsValueGoes)
{
    const QTemporaryDir root;
    const QString tree = root.path() + "/parleyminder";
    test::makeTree(tree, "0.2.0");
    std::shared_ptr<const UpdateWorkFolder> made = UpdateWorkFolder::make(tree);
    // Copied out now, since the path is still needed after the last pointer to the folder is gone.
    const QString folder = made->path();
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(".Parleyminder-update-"));
    std::shared_ptr<const UpdateWorkFolder> copy = made;
    made.reset();

    // The hold counts even for a sweep in the very process that has it, so a running program can't
    // remove its own work folder.
    EXPECT_EQ(UpdateWorkFolder::sweep(tree), QStringList());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Letting go only ends the hold and doesn't delete anything: the folder is still there for the
    // next sweep to remove and report.
    copy.reset();
    EXPECT_EQ(UpdateWorkFolder::sweep(tree), QStringList{folder});
    EXPECT_EQ(entriesOf(root.path()), QStringList{"parleyminder"});
}

TEST(UpdateWorkFolder, ACopyKilledWhileUnpackingLeavesAFolderThatTheNextLaunchSweeps)
{
    const QTemporaryDir root;
    const QString prefix = root.path() + "/prefix";
    const QString tree = prefix + "/parleyminder";
    installBuiltProgram(tree);
    const QString archive = root.path() + "/release.tar.gz";
    test::writeTreeWithZeros(archive, "0.3.0", kZeros);

    StoppedUnpacker killed(tree, archive);
    ASSERT_TRUE(killed.isStopped()) << "the copy stops in the middle of unpacking";
    // A second probe on the same tree, stopped at the same point. It stays alive while the first
    // is killed, so the two folders differ only in whether a process still holds them.
    StoppedUnpacker live(tree, archive);
    ASSERT_TRUE(live.isStopped());
    // In name order these are the lock file, the archive and the folder being unpacked into. The
    // last name isn't fixed, so it is taken from the list to find the half-written file.
    const QStringList work = entriesOf(killed.folder());
    ASSERT_EQ(work.size(), 3) << work.join(", ").toStdString();
    EXPECT_EQ(work.mid(0, 2), (QStringList{".held", "Parleyminder-0.3.0.tar.gz"}));
    const qint64 unpacked = QFileInfo(killed.folder() + "/" + work[2] + "/Parleyminder/share/zeros").size();
    EXPECT_GT(unpacked, 0) << "the unpacking has begun";
    EXPECT_LT(unpacked, kZeros) << "and not ended";
    ASSERT_TRUE(killed.kill());

    const test::Home home;
    test::Copy launch(home, {}, tree + "/bin/parleyminder");
    ASSERT_TRUE(launch.says("launched")) << launch.said().toStdString();
    // The sweep may still be going on after the program says it has launched, so the test waits
    // for the folder to vanish instead of looking once.
    EXPECT_TRUE(test::spinUntil([&] { return !QFileInfo::exists(killed.folder()); }))
        << "what the killed copy left is swept at the next launch";
    // A stopped process still holds its folder, so being suspended isn't mistaken for being gone.
    EXPECT_EQ(entriesOf(prefix), (QStringList{QFileInfo(live.folder()).fileName(), "parleyminder"}))
        << "the live copy's folder is kept";
    launch.signal(SIGTERM);
    EXPECT_EQ(launch.finish(), 0);

    // Now nothing holds the second folder either, and another launch is needed because the first
    // had passed it over. Only the installed tree may be left afterwards.
    ASSERT_TRUE(live.kill());
    test::Copy next(home, {}, tree + "/bin/parleyminder");
    ASSERT_TRUE(next.says("launched")) << next.said().toStdString();
    EXPECT_TRUE(test::spinUntil([&] { return entriesOf(prefix) == QStringList{"parleyminder"}; }))
        << entriesOf(prefix).join(", ").toStdString();
    next.signal(SIGTERM);
    EXPECT_EQ(next.finish(), 0);
}

// A user who neither runs the checks nor is root: the owner of "another user's" folders.
constexpr uid_t kOtherUser = 65533;
// The user the root run also sweeps as, as the unprivileged runs do.
constexpr uid_t kNobody = 65534;

// The sweep run in a child process as another user: the folders it removed. Its own suite, so
// that its process has no other thread when it forks.
QStringList sweepAs(uid_t user, const QString& tree)
{
    const test::ChildEnd end = test::runInChild([&](int out) {
        // The order matters: groups first, then the group id, then the user id, because a process
        // that has given up root may no longer change its groups. Setting the real, effective and
        // saved ids leaves no way back to root.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0)
            return 3;
        const QByteArray removed = UpdateWorkFolder::sweep(tree).join(QLatin1Char('\n')).toUtf8();
        // Exit code 3 means the change of user failed and 4 that the result wasn't written in
        // full, so the status printed by the parent tells which step it was.
        return ::write(out, removed.constData(), size_t(removed.size())) == removed.size() ? 0 : 4;
    });
    EXPECT_TRUE(end.exitedWith(0)) << end.status;
    // Splitting an empty text would give a list with one empty entry, not an empty list, so the
    // case of nothing removed is handled apart.
    return end.written.isEmpty() ? QStringList() : QString::fromUtf8(end.written).split(QLatin1Char('\n'));
}

TEST(UpdateWorkFolderUnprivileged, ASweepLeavesOtherUsersFoldersAndThoseOthersCanWrite)
{
    const bool root = ::geteuid() == 0;
    enum class Owner { sweeper, other };
    // For the sweeper's own folders the write bits decide: 0755 lets others only read and is
    // swept, while 0770 and 0777 are kept, and the sticky bit in 01777 changes nothing. A folder
    // of another user is kept whatever its mode, even when root sweeps.
    const struct {
        const char* name;
        Owner owner;
        mode_t mode;
        bool swept;
    } cases[] = {
        {"own-private", Owner::sweeper, 0700, true},
        {"own-readable", Owner::sweeper, 0755, true},
        {"own-world-writable", Owner::sweeper, 0777, false},
        {"own-sticky-world-writable", Owner::sweeper, 01777, false},
        {"own-group-writable", Owner::sweeper, 0770, false},
        {"other-private", Owner::other, 0700, false},
        {"other-world-writable", Owner::other, 0777, false},
        {"other-readable", Owner::other, 0755, false},
    };
    // Root sweeps itself and as a user; a user sweeps as itself and can't give folders away.
    struct Sweeper {
        uid_t user;
        gid_t group;
        std::function<QStringList(const QString& tree)> sweep;
    };
    // The first sweeper is the test process itself, calling the sweep directly; only the added one
    // needs a child process to change its user.
    QList<Sweeper> sweepers{{::geteuid(), ::getegid(), &UpdateWorkFolder::sweep}};
    if (root)
        sweepers.append({kNobody, kNobody, [](const QString& tree) { return sweepAs(kNobody, tree); }});
    else
        std::cout << "another user's folders need root to be made; the root run makes them\n";

    for (const Sweeper& sweeper : sweepers) {
        SCOPED_TRACE(testing::Message() << "swept by uid " << sweeper.user);
        // QTemporaryDir gives access to its owner alone, so another user couldn't pass through it
        // to the prefix without the execute bit added below.
        QTemporaryDir made;
        // The user the sweep runs as reaches the prefix, which is its own, as an installation's is.
        for (const QString& folder : {QDir::tempPath(), made.path()})
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ExeOther));
        const QString prefix = made.path() + "/prefix";
        const QString tree = prefix + "/parleyminder";
        test::makeTree(tree, "0.2.0");
        // For an ordinary user this sets the owner the folder already has, which is allowed, so
        // both kinds of run share the line.
        ASSERT_EQ(::chown(QFile::encodeName(prefix).constData(), sweeper.user, sweeper.group), 0);
        QStringList swept;
        QStringList kept{"parleyminder"};
        for (const auto& c : cases) {
            // Only root can give a folder to someone else, so these rows are left out entirely and
            // appear in neither list.
            if (c.owner == Owner::other && !root)
                continue;
            const QString folder = prefix + "/.Parleyminder-update-" + c.name;
            test::writeFileIn(folder + "/.held", {});
            test::writeFileIn(folder + "/Parleyminder-0.3.0.tar.gz", "archive");
            const uid_t owner = c.owner == Owner::sweeper ? sweeper.user : kOtherUser;
            const gid_t group = c.owner == Owner::sweeper ? sweeper.group : gid_t(kOtherUser);
            for (const QString& path : {folder, folder + "/.held", folder + "/Parleyminder-0.3.0.tar.gz"})
                ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), owner, group), 0) << c.name;
            // Set explicitly and last: chmod() isn't narrowed by the umask as creation is, so 0777
            // really is 0777, and the files inside are already in place before the access changes.
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0) << c.name;
            (c.swept ? swept : kept).append(c.swept ? folder : QFileInfo(folder).fileName());
        }
        // Only the kept names need sorting, as they mix the tree with the folders; the swept rows,
        // own-private and own-readable, already stand in order in the table.
        std::sort(kept.begin(), kept.end());

        QStringList removed = sweeper.sweep(tree);
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removed, swept);
        EXPECT_EQ(entriesOf(prefix), kept);
        // The installed tree isn't a work folder and has other contents, so it is taken out before
        // each kept folder is checked for its two files.
        kept.removeOne("parleyminder");
        for (const QString& name : kept) {
            EXPECT_EQ(entriesOf(prefix + "/" + name), (QStringList{".held", "Parleyminder-0.3.0.tar.gz"}))
                << name.toStdString() << " is kept whole";
        }
    }
}

} // namespace
