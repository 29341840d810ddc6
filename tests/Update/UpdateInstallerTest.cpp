/*
 * Takes updates through download, checks, unpacking, swap and relaunch, with a loopback server and
 * a throwaway installed tree. A test packs an archive, serves it and makes a signed release from
 * the same bytes. prepare then fetches and checks it and leaves the new tree in a work folder
 * beside the installed one, which stays in use until install swaps the two. The failure and cancel
 * tests check that nothing is left over in the prefix. Digests, progress reports and the wait for
 * the old process to end are tested on their own, the last by way of /proc.
 */
#include "Foundation/Cancellation.h"
#include "Support/FailureOf.h"
#include "Support/FolderSnapshot.h"
#include "Support/ProcessWatch.h"
#include "InstallerRig.h"
#include "Update/ReleaseSignature.h"
#include "Update/UpdateInstaller.h"
#include "Update/UpdateWorkFolder.h"

#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace pm;
using Server = LoopbackServer;

namespace {

using test::developerKey;
using test::InstallerRig;
using test::kArchivePath;
using test::kIdentifier;
using test::Report;
using test::strangerKey;

// Looks at the prefix twice, between prepare and install and again after install, because the
// installed tree may change only in the second step.
TEST(UpdateInstallerTest, InstallsASignedReleaseInPlaceOfTheInstalledTree)
{
    InstallerRig rig;
    const QByteArray archive = rig.packedTree("0.3.0");
    rig.serveArchive(archive);
    const AppRelease release = rig.releaseOf(archive);
    // What an update that was killed left: the next one sweeps it first.
    test::writeFileIn(rig.prefix() + "/.Parleyminder-update-killed/Parleyminder-0.3.0.tar.gz", archive);

    const UpdateInstaller::Staged staged = rig.prepare(release);
    EXPECT_EQ(staged.release, release);
    // Two entries mean that the killed update's folder is gone and that the new work folder lies
    // beside the tree, in the same prefix.
    EXPECT_EQ(rig.prefixEntries(), (QStringList{QFileInfo(staged.folder).fileName(), "parleyminder"}));
    EXPECT_EQ(UpdateWorkFolder::sweep(rig.tree()), QStringList()) << "the staged update's folder is held";
    EXPECT_EQ(QFileInfo(staged.folder).absolutePath(), rig.prefix());
    EXPECT_TRUE(QFileInfo(staged.folder).fileName().startsWith(".Parleyminder-update-"));
    struct stat folderStatus {};
    ASSERT_EQ(::stat(QFile::encodeName(staged.folder).constData(), &folderStatus), 0);
    // The mask drops the file type and keeps the permission bits: only the owner may enter the
    // work folder or write to it.
    EXPECT_EQ(folderStatus.st_mode & 07777, 0700u);
    // The downloaded archive is already gone once it is unpacked. The hidden .held is listed only
    // because of QDir::Hidden.
    EXPECT_EQ(QDir(staged.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".held", "Parleyminder"}));
    EXPECT_EQ(test::readFile(rig.tree() + "/bin/parleyminder"), "#!/bin/sh\necho 0.2.0\n");

    UpdateInstaller::install(staged, rig.tree());

    EXPECT_TRUE(test::readFile(rig.tree() + "/Info.json").contains(R"("version": "0.3.0")"));
    EXPECT_EQ(test::runTool(rig.tree() + "/bin/parleyminder", {}), "0.3.0\n");
    // The modes come through packing, unpacking and the swap: the launcher can be run, the README
    // can't.
    EXPECT_TRUE(QFileInfo(rig.tree() + "/bin/parleyminder").isExecutable());
    EXPECT_FALSE(QFileInfo(rig.tree() + "/share/README").isExecutable());
    // Neither the old tree nor the work folder remains after the swap.
    EXPECT_EQ(rig.prefixEntries(), QStringList{"parleyminder"});
    EXPECT_EQ(rig.verifyingCalls(), 1);
    const QList<Report> reports = rig.reports();
    ASSERT_FALSE(reports.isEmpty());
    // The last report has to reach the full size, or a progress display would stop short of its
    // end.
    EXPECT_EQ(reports.last().received, archive.size());
    for (const Report& report : reports)
        EXPECT_EQ(report.expected, archive.size());
}

TEST(UpdateInstallerTest, EveryFailureLeavesTheInstalledTreeAsItWas)
{
    struct Case {
        const char* name;
        // Serves an archive and fills in the release that prepare is then given, so a case can
        // make the two disagree.
        std::function<void(InstallerRig&, AppRelease&)> setUp;
        QString expected;  // %1: the archive's address
    };
    // For archives that are properly signed and match their digest, so that only unpacking can
    // refuse them. The entries are captured by value because the returned function runs after this
    // call has ended.
    const auto refused = [](QList<test::RawEntry> entries) {
        return [entries](InstallerRig& rig, AppRelease& release) {
            const QByteArray archive = test::rawTarGz(entries);
            rig.serveArchive(archive);
            release = rig.releaseOf(archive);
        };
    };
    const QList<Case> cases{
        {"a digest off by one",
         [](InstallerRig& rig, AppRelease& release) {
             const QByteArray archive = rig.packedTree("0.3.0");
             rig.serveArchive(archive);
             release = rig.releaseOf(archive);
             // Swaps the last hex digit for a different one whatever it was, 0 for 1 and any other
             // for 0, so the digest keeps its form and is sure to be wrong.
             release.sha256.back() = release.sha256.back() == u'0' ? u'1' : u'0';
         },
         "The downloaded archive isn't the one that was published (its SHA-256 differs). Try again later."},
        // Bytes that aren't an archive at all: unpacking them would fail with tar's words instead.
        {"another key's signature",
         [](InstallerRig& rig, AppRelease& release) {
             const QByteArray archive = "not an archive, and never unpacked";
             rig.serveArchive(archive);
             // The digest is the right one for these bytes; only the key that signed them differs.
             release = rig.releaseOf(archive, strangerKey());
         },
         "The downloaded app isn't signed by Parleyminder's developer, so it wasn't installed: its signature doesn't "
         "match the update key."},
        {"a tree of another version",
         [](InstallerRig& rig, AppRelease& release) {
             // The signature and the digest fit this archive, so the version has to be read from
             // the unpacked tree to notice the difference.
             const QByteArray archive = rig.packedTree("0.3.1");
             rig.serveArchive(archive);
             release = rig.releaseOf(archive);
         },
         "The downloaded app is version 0.3.1, not 0.3.0, so it wasn't installed."},
        {"a tree of another program",
         [](InstallerRig& rig, AppRelease& release) {
             // The version is the expected one here, so the identifier alone gives the other
             // program away.
             const QByteArray archive = rig.packedTree("0.3.0", "com.example.other");
             rig.serveArchive(archive);
             release = rig.releaseOf(archive);
         },
         "The downloaded archive doesn't contain Parleyminder."},
        {"an entry climbing out", refused({{"Parleyminder/Info.json", {}}, {"../evil", {}}}), "tar failed: ../evil"},
        {"an entry climbing out later", refused({{"Parleyminder/../../evil", {}}}), "tar failed: Parleyminder/../../evil"},
        {"an absolute entry", refused({{"/etc/x", {}}}), "tar failed: /etc/x"},
        {"a link to /etc", refused({{"Parleyminder/etc", "/etc"}, {"Parleyminder/etc/x", {}}}),
         "tar failed: Parleyminder/etc"},
        // A hard link shares its target's data: one to a file of the tree would let a later
        // entry write both, one out of the folder would give the tree a file from elsewhere.
        {"a hard link inside the tree",
         refused({{"Parleyminder/Info.json", {}}, {"Parleyminder/again", {}, "Parleyminder/Info.json"}}),
         "tar failed: Parleyminder/again"},
        {"a hard link out of the folder", refused({{"Parleyminder/hosts", {}, "/etc/hosts"}}),
         "tar failed: Parleyminder/hosts"},
        {"a hard link climbing out", refused({{"Parleyminder/outside", {}, "../../outside"}}),
         "tar failed: Parleyminder/outside"},
        {"a hard link typed as a file",
         [](InstallerRig& rig, AppRelease& release) {
             // Refused in the same words as the plain hard link above: calling itself a file
             // doesn't get the entry in.
             const QByteArray archive = test::hardLinkTypedAsFileTarGz("Parleyminder/Info.json", "Parleyminder/again");
             rig.serveArchive(archive);
             release = rig.releaseOf(archive);
         },
         "tar failed: Parleyminder/again"},
        {"a missing archive",
         [](InstallerRig& rig, AppRelease& release) {
             rig.serve(Server::reply(404, "<html>gone</html>"));
             // The release only needs an address to ask for, since no archive arrives that could
             // be compared with its digest.
             release = rig.releaseOf("whatever");
         },
         "The update couldn't be downloaded: the server answered 404 for %1."},
    };
    for (const Case& c : cases) {
        InstallerRig rig;
        AppRelease release;
        c.setUp(rig, release);
        // Taken after setUp, which may itself write below the root. It covers the root and not
        // just the prefix, so a file that climbed out of the prefix shows up too.
        const QHash<QString, QByteArray> before = test::snapshot(rig.root());

        const std::optional<QString> failure = test::failureOf([&] { rig.prepare(release); });

        // The address is known only once the rig's server runs, so it is put in here. Sentences
        // without %1 stay as they are.
        EXPECT_EQ(failure, QString(c.expected).replace("%1", release.url.toString())) << c.name;
        EXPECT_EQ(rig.prefixEntries(), QStringList{"parleyminder"}) << c.name;
        EXPECT_EQ(test::snapshot(rig.root()), before) << c.name;
        // An absolute entry would land outside the rig, where the snapshots don't look.
        EXPECT_FALSE(QFile::exists("/etc/x")) << c.name;
    }
}

TEST(UpdateInstallerTest, ALocalBuildNeverAsksForARelease)
{
    InstallerRig rig;
    const QByteArray archive = rig.packedTree("0.3.0");
    rig.serveArchive(archive);
    const QString localBuild = UpdateError::localBuild().localizedDescription();

    // The release is a good one and only the public key is left out, so the refusal comes from the
    // key. It has to come before the first request, which the server's empty list confirms.
    EXPECT_EQ(test::failureOf([&] { rig.prepare(rig.releaseOf(archive), QString()); }), localBuild);
    EXPECT_TRUE(rig.server().server().requests().isEmpty());
    EXPECT_EQ(rig.prefixEntries(), QStringList{"parleyminder"});
    EXPECT_EQ(UpdateInstaller::installationProblem(rig.tree(), QString()), UpdateError::localBuild());
    // The same tree with a key has no problem, so the answer above was due to the key and not to
    // the folder.
    EXPECT_EQ(UpdateInstaller::installationProblem(rig.tree(), developerKey().publicKey), std::nullopt);
    // The signature step itself knows a local build too, before it reads any key.
    const AppRelease release = rig.releaseOf(archive);
    EXPECT_EQ(test::failureOf([&] { ReleaseSignature::verify(release, release.sha256, "id", QString()); }), localBuild);
    // The checks above compare the sentence with itself, so this one pins some of its words.
    EXPECT_TRUE(localBuild.contains("built on this computer"));
}

TEST(UpdateInstallerTest, ReportsWithoutALengthComeAtMostEveryTenthOfASecond)
{
    InstallerRig rig;
    // The head states no length, so progress can't be measured against a total and the reports
    // give 0 as expected.
    QList<Server::Step> steps{Server::write(Server::head(200))};
    QByteArray body;
    for (int i = 0; i < 30; ++i) {
        const QByteArray piece(4096, char('a' + i % 26));
        body += piece;
        // Thirty pauses of 25 ms spread the 122,880 bytes over at least 750 ms: pieces come far
        // more often than reports may, yet long enough for several reports.
        steps += {Server::write(piece), Server::pause(25)};
    }
    rig.serve({steps});
    const QString destination = rig.root() + "/download.tar.gz";
    test::writeFileIn(destination, "an older download, replaced");
    QList<Report> reports;

    ArchiveDownload::run(rig.server().url(kArchivePath), destination, rig.server().transport(),
                         [&](qint64 received, qint64 expected) {
                             reports.append({received, expected, std::chrono::steady_clock::now()});
                         });

    // The older file's text must be gone, neither kept in front of the new bytes nor left after
    // them.
    EXPECT_EQ(test::readFile(destination), body);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_GT(reports.first().received, 0);
    for (qsizetype i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].expected, 0);
        if (i > 0) {
            // The callback's own clock reading comes a hair before this one.
            EXPECT_GE(reports[i].at - reports[i - 1].at, std::chrono::milliseconds(95)) << i;
            // A report has to bring news: two in a row with the same count would fail.
            EXPECT_GT(reports[i].received, reports[i - 1].received);
        }
    }
}

TEST(UpdateInstallerTest, ACancelEndsTheDownloadPromptlyAndLeavesNoWorkFolder)
{
    for (const bool beforeTheStart : {true, false}) {
        InstallerRig rig;
        // The head promises 1,048,576 bytes but only 65,536 come before the server stalls, so the
        // download can't finish by itself and only the cancel can end it.
        rig.serve({{Server::write(Server::head(200, {}, 1 << 20)), Server::write(QByteArray(65536, 'x')), Server::stall()}});
        const AppRelease release = rig.releaseOf("never complete");
        std::stop_source task;
        if (beforeTheStart)
            task.request_stop();
        // An exception can't leave the thread it was thrown in without ending the program, so it
        // is kept here and looked at after the join.
        std::exception_ptr thrown;
        std::promise<void> started;
        std::atomic<bool> announced{false};
        std::jthread runner([&] {
            const Cancellation::Scope scope(task.get_token());
            try {
                UpdateInstaller::prepare(
                    release, rig.tree(), rig.server().transport(),
                    [&](qint64, qint64) {
                        // Progress may be reported more than once, and a second set_value on the
                        // promise would throw.
                        if (!announced.exchange(true))
                            started.set_value();
                    },
                    {}, {developerKey().publicKey, kIdentifier});
            } catch (...) {
                thrown = std::current_exception();
            }
        });
        if (!beforeTheStart) {
            ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
            // The cancel is meant to strike while the download waits for bytes that don't come,
            // where no arriving data would wake it.
            ASSERT_TRUE(rig.server().server().waitUntilStalled(60000));
        }

        const auto cancelled = std::chrono::steady_clock::now();
        // Has no effect in the round where the stop was already requested before the thread began.
        task.request_stop();
        runner.join();

        EXPECT_LE(test::secondsSince(cancelled), 0.5) << beforeTheStart;
        // Rethrowing an empty exception_ptr is undefined, so the test has to end here if nothing
        // was thrown.
        ASSERT_TRUE(thrown) << beforeTheStart;
        EXPECT_THROW(std::rethrow_exception(thrown), CancellationError) << beforeTheStart;
        EXPECT_EQ(rig.prefixEntries(), QStringList{"parleyminder"}) << beforeTheStart;
        // A download cancelled before its start reports no progress at all.
        EXPECT_EQ(announced, !beforeTheStart);
    }
}

TEST(UpdateInstallerTest, DigestsReadInChunksGiveTheWholeFilesDigest)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath("file");
    test::writeFileIn(file, "abc");
    // The well-known digest of "abc", a fixed answer that doesn't depend on the sha256sum tool
    // used below.
    EXPECT_EQ(UpdateInstaller::sha256(file), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Empty, exactly one chunk, and several chunks with a piece over.
    for (const qsizetype size : {qsizetype(0), qsizetype(1 << 20), qsizetype(3 * (1 << 20) + 17)}) {
        QByteArray content(size, Qt::Uninitialized);
        // The pattern repeats every 251 bytes, which doesn't divide 1 MiB, so the chunks differ
        // from each other and one that was skipped, repeated or swapped would change the digest.
        for (qsizetype i = 0; i < size; ++i)
            content[i] = char(i * 7 % 251);
        test::writeFileIn(file, content);
        // sha256sum prints 64 hex digits and then the file's name, which is cut off.
        const QString expected = QString::fromLatin1(test::runTool("sha256sum", {file}).left(64));
        EXPECT_EQ(UpdateInstaller::sha256(file), expected) << size;
    }
}

// Whether the shell is waiting in its probe loop: its child then is a `sleep`.
bool sleepsBetweenProbes(pid_t shell)
{
    // A process's first thread has the process's own number, so the one argument fills both places
    // in the path.
    const QByteArray children
        = test::readFile(QString("/proc/%1/task/%1/children").arg(shell)).trimmed();
    for (const QByteArray& child : children.split(' ')) {
        // Splitting an empty list still gives one empty piece, which must not be looked up. The
        // kernel ends the name in comm with a line break.
        if (!child.isEmpty() && test::readFile("/proc/" + QString::fromLatin1(child) + "/comm") == "sleep\n")
            return true;
    }
    return false;
}

// The condition is tried before the clock is read, so it gets at least one try even with no time
// to wait. Returns false once the time is up.
bool waitUntil(const std::function<bool()>& condition, double seconds)
{
    const auto deadline = test::detail::after(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(UpdateInstallerTest, RelaunchOpensTheTreeOnlyOnceTheProcessHasEnded)
{
    // Whether the opener refuses its first call: the relaunch then tries once more.
    for (const bool refusesFirst : {false, true}) {
        const QTemporaryDir folder;
        test::ReadySignal opened(folder.filePath("opened"));
        const QString calls = folder.filePath("calls");
        const QString opener = folder.filePath("opener");
        // The opener writes down its arguments before it may refuse, so refused calls are counted
        // too. When told to refuse, it exits with 3 while the file holds a single line, and so
        // succeeds from the second call on. The inner text has its %1 filled in before it goes
        // into the script.
        test::writeFileIn(opener,
                        QString("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n%2echo opened > '%3'\n")
                            .arg(calls, refusesFirst ? QString("[ $(wc -l < '%1') -eq 1 ] && exit 3\n").arg(calls) : "",
                                 opened.path())
                            .toUtf8(),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess running;
        running.start("sleep", {"600"});
        ASSERT_TRUE(running.waitForStarted());

        const pid_t relauncher = UpdateInstaller::relaunch("/opt/parleyminder", pid_t(running.processId()), opener);

        // The relauncher leads a session of its own, so it doesn't end along with the session of
        // the app that started it.
        EXPECT_EQ(::getsid(relauncher), relauncher);
        // Once the shell sleeps between probes it has found the process still running, so the two
        // checks that follow show it waiting and not merely slow to start.
        ASSERT_TRUE(waitUntil([&] { return sleepsBetweenProbes(relauncher); }, 60));
        EXPECT_EQ(opened.waitForLine(0), std::nullopt);
        EXPECT_FALSE(QFile::exists(calls));
        running.kill();
        // Waiting also reaps the child. A process that was killed but not reaped keeps its number
        // and could still look alive to a probe.
        ASSERT_TRUE(running.waitForFinished());
        EXPECT_EQ(opened.waitForLine(60), "opened");
        int status = -1;
        // The relauncher is a child of this process, so it can be waited for here. It has to end
        // with 0 even when the first call was refused.
        ASSERT_EQ(::waitpid(relauncher, &status, 0), relauncher);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const QByteArray line = "-f /opt/parleyminder/bin/parleyminder\n";
        EXPECT_EQ(test::readFile(calls), refusesFirst ? line + line : line);
    }
}

TEST(UpdateInstallerUnprivileged, ATreeThisUserCantWriteIsNotReplaceable)
{
    // Permission bits don't hold root back, so the locked folders would still be writable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes every folder; checked by the unprivileged run";
    // Replacing the app needs both: the prefix to put another tree in its place, the tree to be
    // moved or removed.
    for (const char* locked : {"prefix", "tree"}) {
        InstallerRig rig;
        const QString lockedPath = QString(locked) == "prefix" ? rig.prefix() : rig.tree();
        const QFile::Permissions was = QFile::permissions(lockedPath);
        ASSERT_TRUE(QFile::setPermissions(lockedPath, QFile::ReadOwner | QFile::ExeOwner));
        const std::optional<UpdateError> problem
            = UpdateInstaller::installationProblem(rig.tree(), developerKey().publicKey);
        // Put back before the checks, because a failed ASSERT leaves the test at once and the
        // rig's folders couldn't be removed while locked.
        QFile::setPermissions(lockedPath, was);
        ASSERT_TRUE(problem) << locked;
        // The message names the prefix in both rounds, even when only the tree is locked, since
        // that is the place the user has to move the app from.
        EXPECT_EQ(problem->localizedDescription(),
                  "Parleyminder can't replace itself in “" + rig.prefix()
                      + "”. Move Parleyminder to your installation folder, open it from there, then try again.")
            << locked;
    }
}

} // namespace
