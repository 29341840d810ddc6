// An import into a recordings folder on a drive that can't take it: read-only, full, or out of
// file entries, for a file copied as it is and for one converted. Real ext4 drives on loop
// devices; the message names the recording and what the drive lacks, and nothing is left.

#include "Recording/AudioFixtures.h"
#include "Recording/AudioImport.h"
#include "Platform/FileDates.h"
#include "Support/LoopDrive.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace pm::import_failing_drives_test {
namespace {

// Settings for a mono 48000 Hz tone, so the 48000 frames written below last one second. The fields
// not set here keep AudioEncoding's defaults.
AudioEncoding encodedAs(AudioEncoding::Container container)
{
    AudioEncoding encoding;
    encoding.container = container;
    encoding.sampleRate = 48000;
    encoding.channels = 1;
    return encoding;
}

TEST(AudioImportOnFailingDrives, TheMessageNamesTheRecordingAndWhatTheDriveLacks)
{
    const struct {
        const char* name;
        // Set just for the drive that is to run out of entries; 64 is few enough to use up
        // quickly.
        std::optional<int> fileEntries;
        std::function<void(test::LoopDrive&)> spoil;
        QString reason;
    } drives[] = {
        {"read-only", std::nullopt,
         [](test::LoopDrive& drive) { ASSERT_TRUE(drive.remount(true)) << drive.failure().toStdString(); },
         "The drive is read-only: mount it for writing, or use a drive you can write to"},
        {"full", std::nullopt, [](test::LoopDrive& drive) { drive.fillBytes(); },
         "The drive is full: make room on it, then try again"},
        {"out of file entries", 64, [](test::LoopDrive& drive) { drive.fillEntries(); },
         "The drive has no room for more files: delete some files on it, then try again"},
    };
    const struct {
        const char* name;
        AudioEncoding::Container container;
        // The copied file is named by its new dated name, the converted one by its source name.
        // The full stop after the reason belongs to the first text alone.
        QString message;  // %1: the reason
    } sources[] = {
        {"Interview.m4a", AudioEncoding::Container::m4a, "“2026-09-26 14.03 Interview.m4a” couldn't be saved. %1."},
        {"Interview.wav", AudioEncoding::Container::wav,
         "The sound of “Interview.wav” couldn't be saved as an .m4a file: %1"},
    };
    // The sources lie outside the drive under test, so writing them doesn't depend on its state.
    QTemporaryDir sourceFolder;
    for (const auto& drive : drives) {
        for (const auto& source : sources) {
            SCOPED_TRACE(std::string(drive.name) + ", " + source.name);
            const QString path = sourceFolder.filePath(source.name);
            test::writeTone(path, 48000, encodedAs(source.container));
            // This date is where the 2026-09-26 14.03 in the expected message comes from.
            ASSERT_TRUE(FileDates::setModificationDate(path, QDateTime(QDate(2026, 9, 26), QTime(14, 3), Qt::LocalTime)));
            QTemporaryDir dir;
            // Every combination gets a new 8 MiB drive. It is declared after dir, so it is
            // destroyed before the folder that holds it.
            test::LoopDrive loop(dir.filePath("Drive"), test::LoopDrive::Kind::ext4, {8 << 20, drive.fileEntries});
            PM_REQUIRE_DRIVE(loop);
            const QString folder = loop.path() + "/Recordings";
            // The folder must exist before spoil runs, since it couldn't be made on a read-only
            // drive. Being a subfolder, it also keeps ext4's own lost+found out of the listing
            // below.
            ASSERT_TRUE(QDir().mkpath(folder));
            drive.spoil(loop);
            QString message;
            try {
                AudioImport::importFile(path, folder);
                // ADD_FAILURE doesn't leave the test: message stays empty and the comparison below
                // fails too.
                ADD_FAILURE() << "the import succeeded";
            } catch (const AppError& error) {
                message = error.localizedDescription();
            }
            EXPECT_EQ(message, QString(source.message).replace("%1", drive.reason));
            // Hidden entries count as well, so a leftover temporary file with a dot name would
            // show.
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
        }
    }
}

} // namespace
} // namespace pm::import_failing_drives_test
