/*
 * Checks where TrashFolder finds or makes a Trash, on a drive and in the user's data folder, and
 * what put leaves there. A temporary folder plays the top of a drive; usableTrash opens its Trash,
 * and put then moves a file into files and describes it in info. The tests read both folders back,
 * because a trashed file and its .trashinfo must share a name while the Path line keeps the
 * original one. Refusals must come as FileError, with the operation and code that tell why.
 */
#include "Platform/FileError.h"
#include "Platform/TrashFolder.h"

#include "FileFixtures.h"
#include "Support/EnvironmentScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pm::trash_folder_test {
namespace {

const QDateTime kDeletion(QDate(2026, 9, 24), QTime(8, 0, 5), Qt::UTC);
// For user 1000 the two places on a drive are .Trash/1000 and .Trash-1000.
const QString kUser = QString::number(::getuid());

// Gives the first Path line with its key, or an empty string when there is none, which equals no
// expected line.
std::string pathLine(const QString& infoFile)
{
    for (const QByteArray& line : test::readFile(infoFile).split('\n')) {
        if (line.startsWith("Path="))
            return line.toStdString();
    }
    return {};
}

// The drive's Trash, or absent with the reason it gave (EACCES where none of the user's own can be used).
std::optional<TrashFolder> usableTrash(const QString& top, int* refusal = nullptr)
{
    // Turns the refusal into an empty result, so that the tables can treat it as an outcome like
    // the others. An error of another operation still fails the test. The code is stored only on a
    // refusal.
    try {
        return TrashFolder::onDrive(top);
    } catch (const FileError& error) {
        EXPECT_EQ(error.operation(), FileError::Operation::write);
        if (refusal)
            *refusal = error.code();
        return std::nullopt;
    }
}

void makeFolder(const QString& path, mode_t mode)
{
    ASSERT_TRUE(QDir().mkpath(path));
    // The mode is set in a step of its own because the umask trims what mkpath creates. Parents
    // made on the way keep their default mode.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void link(const QString& target, const QString& path)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
}

TEST(TrashFolder, OnADriveTheSharedTrashIsUsedOnlyWhenItIsAStickyFolderAndTheUsersOwnElseTheirOwn)
{
    const QString shared = ".Trash/" + kUser;
    const QString own = ".Trash-" + kUser;
    // Each row arranges a drive and names the Trash expected below its top. The shared one is
    // tried first, the user's own is the way out, and when that one is unfit too there is no third
    // choice.
    const struct {
        const char* drive;
        std::function<void(const QString& top)> arrange;
        QString trash;  // empty: none can be used
    } rows[] = {
        {"no shared Trash", [](const QString&) {}, own},
        {"a shared Trash with the sticky bit", [](const QString& top) { makeFolder(top + "/.Trash", 01777); }, shared},
        {"a shared Trash without the sticky bit", [](const QString& top) { makeFolder(top + "/.Trash", 0777); }, own},
        {"a shared Trash that is a link",
         [](const QString& top) {
             // The link's target is itself a sticky folder and would do, so being a link is all
             // that rules it out.
             makeFolder(top + "/elsewhere", 01777);
             link(top + "/elsewhere", top + "/.Trash");
         },
         own},
        {"the user's folder in the shared Trash is a file",
         [](const QString& top) {
             makeFolder(top + "/.Trash", 01777);
             test::writeFile(top + "/.Trash/" + kUser, "x");
         },
         own},
        {"the user's folder in the shared Trash is a link",
         [](const QString& top) {
             makeFolder(top + "/.Trash", 01777);
             // A proper private folder again, so the row fails on the link and not on the mode or
             // owner behind it.
             makeFolder(top + "/mine", 0700);
             link(top + "/mine", top + "/.Trash/" + kUser);
         },
         own},
        {"the user's own Trash is a link",
         [own](const QString& top) {
             makeFolder(top + "/mine", 0700);
             link(top + "/mine", top + "/" + own);
         },
         {}},
        {"the user's own Trash is a file", [own](const QString& top) { test::writeFile(top + "/" + own, "x"); }, {}},
        {"the user's own Trash holds a link for its files",
         [own](const QString& top) {
             // The Trash itself is in order here; the link inside it would send the files
             // elsewhere, which is enough to refuse the whole Trash.
             makeFolder(top + "/" + own, 0700);
             makeFolder(top + "/mine", 0700);
             link(top + "/mine", top + "/" + own + "/files");
         },
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.drive);
        QTemporaryDir top;
        row.arrange(top.path());
        // Noted before the Trash is opened, since opening it may create folders.
        const bool sharedWasThere = QFileInfo::exists(top.path() + "/" + shared);
        const std::optional<TrashFolder> trash = usableTrash(top.path());
        if (row.trash.isEmpty()) {
            // The message is built only if the check fails, which is when trash holds a value to
            // ask for its path.
            EXPECT_FALSE(trash) << trash->path().toStdString();
            continue;
        }
        ASSERT_TRUE(trash);
        EXPECT_EQ(trash->path(), top.path() + "/" + row.trash);
        // The Trash and both its folders must be closed to other users, also below a shared Trash
        // that all may write to.
        for (const QString& folder : {trash->path(), trash->path() + "/files", trash->path() + "/info"})
            EXPECT_EQ(test::modeOf(folder), 0700u) << folder.toStdString();
        if (row.trash == own) {
            // Falling back must leave no trace in the shared Trash: without the sticky bit, for
            // example, .Trash/1000 must not have been made before the refusal.
            EXPECT_EQ(QFileInfo::exists(top.path() + "/" + shared), sharedWasThere);
        }
    }
}

TEST(TrashFolder, AFolderOfAnotherUserIsNeverTakenForTheUsersOwn)
{
    // Only root may give files away. Root also gets past permission bits, so in this test the
    // owner is what has to rule a folder out.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const QString own = ".Trash-" + kUser;
    QTemporaryDir top;
    makeFolder(top.path() + "/.Trash/" + kUser, 0700);
    // makeFolder gave its mode to the inner folder alone, so the sticky bit on .Trash is set here.
    // Otherwise the Trash would be turned down for that and not for its owner.
    ASSERT_EQ(::chmod(QFile::encodeName(top.path() + "/.Trash").constData(), 01777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(top.path() + "/.Trash/" + kUser).constData(), 65534, 65534), 0);
    const std::optional<TrashFolder> trash = usableTrash(top.path());
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->path(), top.path() + "/" + own);

    // Now the fallback belongs to somebody else as well, and no place is left.
    ASSERT_EQ(::chown(QFile::encodeName(trash->path()).constData(), 65534, 65534), 0);
    int refusal = 0;
    EXPECT_FALSE(usableTrash(top.path(), &refusal));
    EXPECT_EQ(refusal, EACCES);
}

TEST(TrashFolder, ADrivesTrashNamesTheFileFromTheTopFolder)
{
    QTemporaryDir top;
    ASSERT_TRUE(QDir(top.path()).mkpath("Recordings/2026"));
    // The name holds a percent sign that looks like an escape. It has to be written as %2541,
    // since a bare %41 would be read back as the letter A.
    const QString file = top.path() + "/Recordings/2026/Code %41 review.m4a";
    test::writeFile(file, "audio");
    const std::optional<TrashFolder> trash = usableTrash(top.path());
    ASSERT_TRUE(trash);

    const QString trashed = trash->put(file, kDeletion);
    EXPECT_EQ(trashed, trash->path() + "/files/Code %41 review.m4a");
    EXPECT_EQ(test::readFile(trashed), "audio");
    EXPECT_FALSE(QFile::exists(file));
    // The path is relative to the drive's top, so it stays true when the drive is mounted
    // elsewhere. Slashes stay as they are, and the info file's own name isn't escaped.
    EXPECT_EQ(pathLine(trash->path() + "/info/Code %41 review.m4a.trashinfo"),
              "Path=Recordings/2026/Code%20%2541%20review.m4a");
}

TEST(TrashFolder, TheUsersTrashIsInTheDataFolderAndNamesFilesByTheirWholePath)
{
    QTemporaryDir data;
    // Must be in place before home is called, or the test would use the real Trash of whoever runs
    // it.
    const test::EnvironmentScope scope{{"XDG_DATA_HOME", QFile::encodeName(data.path()).constData()}};
    const TrashFolder trash = TrashFolder::home();
    EXPECT_EQ(trash.path(), data.path() + "/Trash");
    EXPECT_EQ(test::entries(trash.path()), QStringList({"files", "info"}));

    QTemporaryDir folder;
    const QString file = folder.path() + "/What? Now.txt";
    test::writeFile(file, "text");
    trash.put(file, kDeletion);
    // The question mark becomes %3F and the space %20. The folder's part is expected unescaped, so
    // the temporary path must hold no character that needs escaping.
    EXPECT_EQ(pathLine(trash.path() + "/info/What? Now.txt.trashinfo"),
              ("Path=" + QFile::encodeName(folder.path()) + "/What%3F%20Now.txt").toStdString());
}

TEST(TrashFolder, TheUsersTrashMayBeALinkTheUserMade)
{
    QTemporaryDir data;
    makeFolder(data.path() + "/Elsewhere", 0700);
    link(data.path() + "/Elsewhere", data.path() + "/Trash");
    const test::EnvironmentScope scope{{"XDG_DATA_HOME", QFile::encodeName(data.path()).constData()}};
    // Unlike on a drive, a link is accepted here. The path is still given by way of the link,
    // while files and info are made in the folder it leads to.
    EXPECT_EQ(TrashFolder::home().path(), data.path() + "/Trash");
    EXPECT_EQ(test::entries(data.path() + "/Elsewhere"), QStringList({"files", "info"}));
}

TEST(TrashFolder, NeverTakesANameThatIsTakenInTheTrash)
{
    // A name counts as taken if either folder has it. In the second row info holds the plain name
    // and 2, and files holds 3, so the file becomes Call 4.m4a. The number goes before the ending,
    // or last when there is none.
    const struct {
        const char* name;
        QStringList infoFiles;    // another program's
        QStringList leftInFiles;  // files without an info file
        const char* trashed;
    } rows[] = {
        {"Call.m4a", {"Call.m4a"}, {}, "Call 2.m4a"},
        {"Call.m4a", {"Call.m4a", "Call 2.m4a"}, {"Call 3.m4a"}, "Call 4.m4a"},
        {"Call.m4a", {}, {"Call.m4a"}, "Call 2.m4a"},
        {"Notes", {"Notes"}, {}, "Notes 2"},
        {"2026-09-24 10.00 Sync - Summary.md", {"2026-09-24 10.00 Sync - Summary.md"}, {},
         "2026-09-24 10.00 Sync - Summary 2.md"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir top;
        const std::optional<TrashFolder> trash = usableTrash(top.path());
        ASSERT_TRUE(trash);
        // Put in place after the Trash was opened, which made the info and files folders.
        for (const QString& name : row.infoFiles)
            test::writeFile(trash->path() + "/info/" + name + ".trashinfo", "another program's");
        for (const QString& name : row.leftInFiles)
            test::writeFile(trash->path() + "/files/" + name, "left");
        const QString file = top.path() + "/" + row.name;
        test::writeFile(file, "mine");

        EXPECT_EQ(trash->put(file, kDeletion), trash->path() + "/files/" + row.trashed);
        EXPECT_EQ(test::readFile(trash->path() + "/files/" + row.trashed), "mine");
        // Names the file as it was, without the added number, so that it can be put back under its
        // old name. Spaces are the only characters in these names that need escaping.
        EXPECT_EQ(pathLine(trash->path() + "/info/" + row.trashed + ".trashinfo"),
                  ("Path=" + QByteArray(row.name).replace(" ", "%20")).toStdString());
        for (const QString& name : row.infoFiles)
            EXPECT_EQ(test::readFile(trash->path() + "/info/" + name + ".trashinfo"), "another program's");
        for (const QString& name : row.leftInFiles) {
            EXPECT_EQ(test::readFile(trash->path() + "/files/" + name), "left");
            // A name given up because files already had it must not keep an info file, or the
            // leftover would be described as the file just trashed.
            EXPECT_FALSE(QFile::exists(trash->path() + "/info/" + name + ".trashinfo"));
        }
    }
}

TEST(TrashFolder, ShortensANameWhoseInfoFileWouldBeTooLongAndKeepsTheWholeNameInIt)
{
    // A file name may have 255 bytes and .trashinfo takes 10, which leaves 245. The first name has
    // 250 and loses five letters: 241 + 4 = 245. With ü at two bytes, 120 letters and the ending
    // make 244, and one more would make 246. The last name has exactly 245 and stays whole.
    const struct {
        QString name;
        QString trashed;
        QByteArray path;
    } rows[] = {
        {QString(246, u'x') + ".m4a", QString(241, u'x') + ".m4a", QByteArray(246, 'x') + ".m4a"},
        // Two bytes a letter: cut between letters, never inside one.
        {QString(123, u'ü') + ".m4a", QString(120, u'ü') + ".m4a", QByteArray("%C3%BC").repeated(123) + ".m4a"},
        {QString(245, u'x'), QString(245, u'x'), QByteArray(245, 'x')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        QTemporaryDir top;
        const std::optional<TrashFolder> trash = usableTrash(top.path());
        ASSERT_TRUE(trash);
        const QString file = top.path() + "/" + row.name;
        test::writeFile(file, "mine");
        EXPECT_EQ(trash->put(file, kDeletion), trash->path() + "/files/" + row.trashed);
        // The info file goes by the shortened name, but its Path line must still hold the full
        // one, as nothing else records it.
        EXPECT_EQ(pathLine(trash->path() + "/info/" + row.trashed + ".trashinfo"), ("Path=" + row.path).toStdString());
    }
}

TEST(TrashFolder, AFileThatCantBeMovedLeavesNothingInTheTrash)
{
    QTemporaryDir top;
    const std::optional<TrashFolder> trash = usableTrash(top.path());
    ASSERT_TRUE(trash);
    try {
        trash->put(top.path() + "/Gone.m4a", kDeletion);
        ADD_FAILURE() << "a missing file went to the Trash";
    } catch (const FileError& error) {
        // A failed move is reported as trash, whereas a Trash that can't be used is reported as
        // write.
        EXPECT_EQ(error.operation(), FileError::Operation::trash);
        EXPECT_EQ(error.code(), ENOENT);
    }
    // An info file written ahead of the move has to be taken back when the move fails; otherwise
    // the Trash would list a file it doesn't have.
    EXPECT_TRUE(test::entries(trash->path() + "/info").isEmpty());
    EXPECT_TRUE(test::entries(trash->path() + "/files").isEmpty());
}

} // namespace
} // namespace pm::trash_folder_test
