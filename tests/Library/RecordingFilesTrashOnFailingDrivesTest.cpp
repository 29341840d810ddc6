// A recording's files moved to the Trash on a drive that can't take them all: read-only, full
// before its Trash exists, out of file entries, or with room for one more entry only. Real
// ext4 drives on loop devices.

#include "Library/RecordingFiles.h"
#include "Platform/FileError.h"
#include "Platform/FileFixtures.h"
#include "Support/LoopDrive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pm::trash_failing_drives_test {
namespace {

// Each row gets a fresh drive with the same two files, then spoils it in its own way.
// RecordingFiles::trash must throw a FileError with that row's message, and afterwards the drive
// must hold what it held just before the call: same names, same contents, nothing left in its
// Trash.
TEST(RecordingFilesTrashOnFailingDrives, NothingMovesAndTheMessageNamesTheCause)
{
    const QString trashName = ".Trash-" + QString::number(::getuid());
    const struct {
        const char* name;
        std::optional<int> fileEntries;
        std::function<void(test::LoopDrive&)> spoil;
        QString message;
    } rows[] = {
        {"read-only", std::nullopt,
         [](test::LoopDrive& drive) { ASSERT_TRUE(drive.remount(true)) << drive.failure().toStdString(); },
         "“Call.m4a” couldn't be moved to the Trash. The drive is read-only: mount it for writing, or use a drive "
         "you can write to."},
        {"full, before its Trash exists", std::nullopt, [](test::LoopDrive& drive) { drive.fillBytes(); },
         "“Call.m4a” couldn't be moved to the Trash. The drive is full: make room on it, then try again."},
        {"out of file entries", 64, [](test::LoopDrive& drive) { drive.fillEntries(); },
         "“Call.m4a” couldn't be moved to the Trash. The drive has no room for more files: delete some files on "
         "it, then try again."},
        {"room for one more entry", 64,
         [&](test::LoopDrive& drive) {
             // Both folders are made in advance, so that the entry left free below isn't spent on
             // them. The expected message names Call.txt: the first file finds room, the second
             // doesn't, and the checks after the call want the first one back in its folder.
             for (const char* folder : {"/files", "/info"})
                 ASSERT_TRUE(QDir().mkpath(drive.path() + "/" + trashName + folder));
             drive.fillEntries(1);
         },
         "“Call.txt” couldn't be moved to the Trash. The drive has no room for more files: delete some files on "
         "it, then try again."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the drive, so destroyed after it: the folder around the drive's path
        // outlives the drive.
        QTemporaryDir dir;
        test::LoopDrive drive(dir.filePath("Drive"), test::LoopDrive::Kind::ext4, {8 << 20, row.fileEntries});
        PM_REQUIRE_DRIVE(drive);
        const QString folder = drive.path() + "/Recordings";
        ASSERT_TRUE(QDir().mkpath(folder));
        const QStringList files{folder + "/Call.m4a", folder + "/Call.txt"};
        for (const QString& file : files) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // Each file holds its own path, so a file restored empty or under the other's name
            // shows up when it is read back.
            out.write(file.toUtf8());
        }
        row.spoil(drive);
        // Taken after spoiling, since that can add entries of its own, such as the Trash folders
        // of the last row.
        const QStringList before = test::entries(drive.path());
        QList<RecordingFiles::Move> stranded;
        try {
            RecordingFiles::trash(files, RecordingFiles::systemTrash, &stranded);
            ADD_FAILURE() << "every file went to the Trash";
        } catch (const FileError& error) {
            EXPECT_EQ(error.localizedDescription(), row.message);
        }
        // Nothing may be reported as left behind in the Trash: a first file that did move has been
        // brought back.
        EXPECT_TRUE(stranded.isEmpty());
        EXPECT_EQ(test::entries(folder), (QStringList{"Call.m4a", "Call.txt"}));
        for (const QString& file : files) {
            QFile in(file);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            EXPECT_EQ(in.readAll(), file.toUtf8());
        }
        EXPECT_EQ(test::entries(drive.path()), before);
        // Not every row ends up with a Trash folder. Where there is one, "files" and "info" must
        // both be empty, so neither half of an undone move stays.
        if (QFileInfo::exists(drive.path() + "/" + trashName)) {
            EXPECT_TRUE(test::entries(drive.path() + "/" + trashName + "/files").isEmpty());
            EXPECT_TRUE(test::entries(drive.path() + "/" + trashName + "/info").isEmpty());
        }
    }
}

} // namespace
} // namespace pm::trash_failing_drives_test
