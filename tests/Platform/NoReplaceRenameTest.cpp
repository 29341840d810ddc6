/*
 * Checks NoReplaceRename::rename on exFAT and NTFS drives, where a rename can't simply be told not
 * to replace. Tables of cases run through expectCases, which compares the returned code and the
 * folder's names and contents afterwards; a race against a second writer then tests the moment
 * between the move's steps. NameSpellings, which tells two spellings of one name from two names,
 * and the message Files::move gives for a refused name are checked on the same kind of drive.
 */
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/NameSpellings.h"
#include "Platform/NoReplaceRename.h"

#include "FileFixtures.h"
#include "Support/LoopDrive.h"

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace pm::no_replace_rename_test {
namespace {

// Each case starts on a fresh folder of the drive holding "a.m4a" ("ours"), "taken.m4a"
// ("theirs") and the folders "Full" (holding "x") and "Empty".
struct Case {
    const char* name;
    QString from;
    QString to;
    // What rename returns: 0 when moved, otherwise the errno. It doesn't throw, unlike
    // Files::move.
    int code;
    QStringList after;   // the folder's names afterwards
};

void arrange(const QString& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder + "/Full"));
    ASSERT_TRUE(QDir().mkpath(folder + "/Empty"));
    test::writeFile(folder + "/Full/x", "x");
    test::writeFile(folder + "/a.m4a", "ours");
    test::writeFile(folder + "/taken.m4a", "theirs");
}

// Each case gets its own numbered folder on the drive, so what one case leaves behind can't change
// the next.
void expectCases(const QString& drive, const QList<Case>& cases)
{
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = drive + "/" + QString::number(++round);
        arrange(folder);
        EXPECT_EQ(NoReplaceRename::rename(folder + "/" + c.from, folder + "/" + c.to), c.code);
        // The listing's own spelling, not what a case-folding lookup answers.
        EXPECT_EQ(test::entries(folder), c.after);
        EXPECT_EQ(test::readFile(folder + "/taken.m4a"), "theirs");
        // "ours" is under the new name only when "a.m4a" itself was moved. After a refusal, or
        // when a folder was moved, it must still be at "a.m4a".
        const QString ours = c.code == 0 && c.from == "a.m4a" ? c.to : "a.m4a";
        EXPECT_EQ(test::readFile(folder + "/" + ours), "ours");
        // The same for the folder: its content moves along with it to the new name, or stays in
        // "Full".
        EXPECT_EQ(test::entries(folder + "/" + (c.code == 0 && c.from == "Full" ? c.to : "Full")), QStringList{"x"});
    }
}

TEST(NoReplaceRename, OnAnExfatDriveMovesToAFreeNameAndNeverOverAnother)
{
    QTemporaryDir dir;
    const test::LoopDrive drive(dir.filePath("Drive"), test::LoopDrive::Kind::exfat);
    PM_REQUIRE_DRIVE(drive);
    // The names as arrange() makes them, capitals before small letters as the listing sorts them.
    // This is why "A.m4a" comes before "Empty" in the cases below.
    const QStringList arranged{"Empty", "Full", "a.m4a", "taken.m4a"};
    // This drive finds "a.m4a" when asked for "A.m4a", so asking whether the target exists isn't
    // enough: "TAKEN.m4a" has to be refused, but a change of case in the file's own name has to go
    // through. A folder is refused even over an empty one, which a plain rename would replace. The
    // name with "?" can't be stored at all and gives EILSEQ.
    const QList<Case> cases{
        {"to a free name", "a.m4a", "b.m4a", 0, {"Empty", "Full", "b.m4a", "taken.m4a"}},
        {"over a file", "a.m4a", "taken.m4a", EEXIST, arranged},
        {"over a file in other letter case", "a.m4a", "TAKEN.m4a", EEXIST, arranged},
        {"a folder to a free name", "Full", "Moved", 0, {"Empty", "Moved", "a.m4a", "taken.m4a"}},
        {"a folder over an empty folder", "Full", "Empty", EEXIST, arranged},
        {"a change of case only", "a.m4a", "A.m4a", 0, {"A.m4a", "Empty", "Full", "taken.m4a"}},
        {"a folder's change of case only", "Full", "FULL", 0, {"Empty", "FULL", "a.m4a", "taken.m4a"}},
        {"to a name the drive can't hold", "a.m4a", "Q3? plan.m4a", EILSEQ, arranged},
        {"from nothing", "missing.m4a", "b.m4a", ENOENT, arranged},
    };
    expectCases(drive.path(), cases);
}

// ntfs-3g refuses the flag too but keeps hard links: the move is a link and an unlink there.
TEST(NoReplaceRename, OnAnNtfsDriveMovesToAFreeNameAndNeverOverAnother)
{
    QTemporaryDir dir;
    const test::LoopDrive drive(dir.filePath("Drive"), test::LoopDrive::Kind::ntfs);
    PM_REQUIRE_DRIVE(drive);
    const QStringList arranged{"Empty", "Full", "a.m4a", "taken.m4a"};
    // Here "A.m4a" and "a.m4a" are two names, so changing the case is an ordinary move to a free
    // name. Folders can't have hard links, so their moves can't go the way of link and unlink, yet
    // the same rules hold.
    const QList<Case> cases{
        {"to a free name", "a.m4a", "b.m4a", 0, {"Empty", "Full", "b.m4a", "taken.m4a"}},
        {"over a file", "a.m4a", "taken.m4a", EEXIST, arranged},
        {"to another case, a name of its own here", "a.m4a", "A.m4a", 0, {"A.m4a", "Empty", "Full", "taken.m4a"}},
        {"a folder to a free name", "Full", "Moved", 0, {"Empty", "Moved", "a.m4a", "taken.m4a"}},
        {"a folder over an empty folder", "Full", "Empty", EEXIST, arranged},
        {"from nothing", "missing.m4a", "b.m4a", ENOENT, arranged},
    };
    expectCases(drive.path(), cases);
}

TEST(NoReplaceRename, TellsADriveThatFoldsCaseByWhatItDoes)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath("Budget.m4a"), "a");
    // Both names now lead to one file with one inode number, so comparing inodes alone would take
    // them for two spellings of one name.
    ASSERT_EQ(::link(QFile::encodeName(dir.filePath("Budget.m4a")).constData(),
                     QFile::encodeName(dir.filePath("Other.m4a")).constData()),
              0);
    EXPECT_FALSE(NameSpellings::foldsCase(dir.path()));
    EXPECT_FALSE(NameSpellings::isOtherSpelling(dir.filePath("Budget.m4a"), dir.filePath("budget.m4a")));
    EXPECT_FALSE(NameSpellings::isOtherSpelling(dir.filePath("Budget.m4a"), dir.filePath("Other.m4a")))
        << "two names of one file are two entries";

    const test::LoopDrive drive(dir.filePath("Drive"), test::LoopDrive::Kind::exfat);
    PM_REQUIRE_DRIVE(drive);
    // Asked before any file is written: with nothing in the folder the answer is false, even on a
    // drive that folds case. The same question gives true once there are names.
    EXPECT_FALSE(NameSpellings::foldsCase(drive.path())) << "an empty folder has no name to ask with";
    test::writeFile(drive.path() + "/Budget.m4a", "a");
    test::writeFile(drive.path() + "/Other.m4a", "b");
    EXPECT_TRUE(NameSpellings::foldsCase(drive.path()));
    EXPECT_TRUE(NameSpellings::isOtherSpelling(drive.path() + "/Budget.m4a", drive.path() + "/bUDGET.m4a"));
    EXPECT_FALSE(NameSpellings::isOtherSpelling(drive.path() + "/Budget.m4a", drive.path() + "/Other.m4a"));
    // The very same spelling is not another one.
    EXPECT_FALSE(NameSpellings::isOtherSpelling(drive.path() + "/Budget.m4a", drive.path() + "/Budget.m4a"));
}

// Another program creates the target name, as programs make new files (O_EXCL), at the moment
// the move runs: one of the two has the name, and the other program's file is never lost. On
// exFAT the move takes a placeholder, on NTFS a hard link.
void raceAWriter(const QString& folder)
{
    // Long and unlike "ours", so a file that was cut short or overwritten shows in the comparison.
    const QByteArray theirs(8192, 't');
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const QString source = folder + QStringLiteral("/ours-%1.m4a").arg(round);
        const QString target = folder + QStringLiteral("/target-%1.m4a").arg(round);
        test::writeFile(source, "ours");
        // Both threads add one and spin until it reads 2, so the writer's open and the move start
        // as close together as possible.
        std::atomic<int> ready{0};
        // A plain bool is enough, because it is read only after join().
        bool written = false;
        std::thread writer([&] {
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            // Each round the writer comes a little later, so that some come between the move's steps.
            const auto at = std::chrono::steady_clock::now() + std::chrono::microseconds(round % 100);
            // Spins instead of sleeping, since a sleep can overshoot by more than the whole range
            // of 0 to 99 microseconds. Round 142, for example, waits 42, and 300 rounds pass
            // through the range three times.
            while (std::chrono::steady_clock::now() < at) {
            }
            // O_EXCL fails when anything has the name, a placeholder of the move included. The
            // writer then gives up and written stays false.
            const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0)
                return;
            written = ::write(fd, theirs.constData(), size_t(theirs.size())) == theirs.size();
            ::close(fd);
        });
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        const int code = NoReplaceRename::rename(source, target);
        writer.join();
        // Just two endings are allowed. Either the move has the name, the writer got nothing and
        // the source is gone, or the writer's file is there in full and the source is untouched.
        if (code == 0) {
            EXPECT_FALSE(written) << "the writer's file was replaced";
            EXPECT_EQ(test::readFile(target), "ours");
            EXPECT_FALSE(Files::exists(source));
        } else {
            EXPECT_EQ(code, EEXIST);
            // A refusal is right only if the writer really got the name; otherwise both sides
            // would have lost.
            EXPECT_TRUE(written);
            EXPECT_EQ(test::readFile(target), theirs);
            EXPECT_EQ(test::readFile(source), "ours");
        }
    }
}

TEST(NoReplaceRename, AFileAnotherProgramCreatesAtTheTargetMeanwhileSurvivesWhole)
{
    for (const auto kind : {test::LoopDrive::Kind::exfat, test::LoopDrive::Kind::ntfs}) {
        SCOPED_TRACE(int(kind));
        QTemporaryDir dir;
        // Declared after dir, so the drive is destroyed before the folder it lies in.
        const test::LoopDrive drive(dir.filePath("Drive"), kind);
        PM_REQUIRE_DRIVE(drive);
        raceAWriter(drive.path());
    }
}

TEST(NoReplaceRename, AMoveTheDriveRefusesSaysWhatToDo)
{
    QTemporaryDir dir;
    const test::LoopDrive drive(dir.filePath("Drive"), test::LoopDrive::Kind::exfat);
    PM_REQUIRE_DRIVE(drive);
    test::writeFile(drive.path() + "/Budget.m4a", "audio");
    try {
        // exFAT can't hold a colon in a name. The move goes through Files here, because that is
        // where the code becomes a message for the user.
        Files::move(drive.path() + "/Budget.m4a", drive.path() + "/Q3: plan.m4a");
        ADD_FAILURE() << "a name the drive can't hold was taken";
    } catch (const FileError& error) {
        EXPECT_EQ(error.localizedDescription(),
                  "“Budget.m4a” couldn't be moved. The drive can't hold that name: choose one without "
                  "\\ : * ? \" < > |.");
    }
    // The refused move leaves the file under its old name and nothing else beside it, no
    // placeholder either.
    EXPECT_EQ(test::entries(drive.path()), QStringList{"Budget.m4a"});
}

} // namespace
} // namespace pm::no_replace_rename_test
