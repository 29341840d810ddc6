// The recordings folder on a real exFAT drive mounted as Debian mounts a USB stick (exfat-fuse
// over a loop device): a drive that refuses renameat2's flags, folds case, gives each spelling
// of a name its own inode number and keeps no extended attributes.

#include "EventLoopWaiting.h"
#include "Recording/AudioFixtures.h"

#include "Core/NotificationCenter.h"
#include "Foundation/Clock.h"
#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "Library/RecordingLibraryLinksChange.h"
#include "Library/RecordingLibrarySeams.h"
#include "Platform/FileError.h"
#include "Platform/TextFiles.h"
#include "Platform/Trash.h"
#include "Recording/AudioImport.h"
#include "Platform/FileFixtures.h"
#include "Support/LoopDrive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm::exfat_recordings_test {
namespace {

// Runs renames, imports, trash with undo, new text files and the watching library against a
// mounted exFAT drive, where names that differ only in case mean the same file. SetUp mounts the
// drive and makes the folder; makeRecording fills it and returns a map from file name to bytes.
// The rename, import and trash tests work out what that map should have become and let
// expectFolder compare it with the drive. The map's keys carry the exact spelling expected, so a
// change of case that got lost is caught.
class RecordingsOnAnExfatDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_drive = std::make_unique<test::LoopDrive>(m_dir.filePath("Drive"), test::LoopDrive::Kind::exfat);
        // Comes before anything uses the drive's path. This stands in SetUp, not in a constructor,
        // because ASSERT_TRUE returns from the function around it, which a constructor doesn't
        // allow.
        PM_REQUIRE_DRIVE(*m_drive);
        m_folder = m_drive->path() + "/Recordings";
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }

    QString at(const QString& name) const { return m_folder + "/" + name; }

    // A recording with a track, a transcript whose title line is its name, and an answer:
    // each file of its own bytes, named after `base`.
    QMap<QString, QByteArray> makeRecording(const QString& base)
    {
        // Each content names both its part and its recording, so files swapped within a recording
        // or between two of them show up as wrong bytes.
        const QMap<QString, QByteArray> files{
            {base + ".m4a", "mix of " + base.toUtf8()},
            {base + " - Microphone.m4a", "microphone of " + base.toUtf8()},
            {base + ".txt", base.toUtf8() + "\n\n[00:00:01] Ann: Hello.\n"},
            {base + " - Summary.md", "summary of " + base.toUtf8()},
        };
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            test::writeFile(at(it.key()), it.value());
        return files;
    }

    // The folder holds exactly these files with these bytes.
    void expectFolder(const QMap<QString, QByteArray>& files) const
    {
        // The names are compared as text because opening a file proves nothing about its spelling:
        // this drive finds it under any case. keys() comes sorted, so the order counts too.
        EXPECT_EQ(test::entries(m_folder), QStringList(files.keys())) << "the listing's own spelling";
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_EQ(test::readFile(at(it.key())), it.value()) << it.key().toStdString();
    }

    RecordingLibrary::Item item(const QString& base) const
    {
        const std::optional<RecordingLibrary::Item> found = RecordingFiles::item(at(base + ".m4a"));
        // An EXPECT, because ASSERT can't be used in a function that returns a value. When nothing
        // is found, the failure is recorded and the test goes on with an empty item.
        EXPECT_TRUE(found) << base.toStdString();
        return found.value_or(RecordingLibrary::Item{});
    }

    // Members are destroyed in reverse order, so the drive goes before the directory that holds
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<test::LoopDrive> m_drive;
    QString m_folder;
};

// The same files under another base name, the transcript's title line given.
QMap<QString, QByteArray> renamed(const QMap<QString, QByteArray>& files, const QString& from, const QString& to,
                                  const QByteArray& titleLine)
{
    QMap<QString, QByteArray> moved;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QString name = it.key();
        // Replaces the first from.size() characters without looking at them, so every key has to
        // begin with that base. " - Microphone.m4a" and the other endings stay as they are.
        name.replace(0, from.size(), to);
        QByteArray bytes = it.value();
        if (name.endsWith(".txt"))
            bytes = titleLine + bytes.mid(bytes.indexOf('\n'));
        // Keeps everything from the first line break on: "Old\n\n[00:00:01] Ann" with the title
        // "New" becomes "New\n\n[00:00:01] Ann". The text must contain a line break.
        moved.insert(name, bytes);
    }
    return moved;
}

TEST_F(RecordingsOnAnExfatDrive, ARenameTakesEveryCompanionAlongAndAChangeOfCaseToo)
{
    const QString base = "2026-09-24 10.00 Teams meeting";
    const QMap<QString, QByteArray> files = makeRecording(base);
    // Shares the date and the word "Weekly" with the new name but belongs to another recording, so
    // it has to survive both renames untouched.
    const QMap<QString, QByteArray> other = {{"2026-09-24 10.00 Weekly - Notes.txt", "someone else's"}};
    test::writeFile(at(other.firstKey()), other.first());

    // The steps build on each other. In the second, the target name already leads to the very file
    // being renamed, which mustn't count as taken.
    const struct {
        const char* name;
        QString title;
        QString base;
    } steps[] = {
        {"a new title", "Weekly sync", "2026-09-24 10.00 Weekly sync"},
        {"a change of case only", "weekly SYNC", "2026-09-24 10.00 weekly SYNC"},
    };
    QString current = base;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const RecordingLibrary::Item before = item(current);
        const RecordingFiles::Renaming plan = RecordingFiles::renaming(before, step.title);
        // The mix, the microphone track, the transcript and the summary.
        EXPECT_EQ(plan.moves.size(), 4);
        RecordingFiles::rename(before, plan, RecordingFiles::TitleLines::transcriptAndEdits);
        // Built from the original files each time, not from the previous step's result, so an
        // error in one step can't slip into the next step's expectation.
        QMap<QString, QByteArray> expected = renamed(files, base, step.base, step.base.toUtf8());
        expected.insert(other);
        expectFolder(expected);
        current = step.base;
    }

    // A taken name is refused before anything moves, also when it differs only in case.
    test::writeFile(at("2026-09-24 10.00 budget.txt"), "taken");
    try {
        // The call only plans the rename, and it is the planning that has to throw. What stands in
        // the way is a lone .txt file in lower case.
        RecordingFiles::renaming(item(current), "Budget");
        ADD_FAILURE() << "a name the drive holds in other case was free";
    } catch (const RecordingFiles::NameProblem& problem) {
        EXPECT_EQ(problem.kind(), RecordingFiles::NameProblem::Case::taken);
    }
}

TEST_F(RecordingsOnAnExfatDrive, AnImportTakesTheNextNameFreeInAnyCase)
{
    QMap<QString, QByteArray> files = makeRecording("2026-09-20 10.00 Budget review");
    files.insert("2026-09-21 10.00 notes.txt", "a transcript alone");
    test::writeFile(at("2026-09-21 10.00 notes.txt"), "a transcript alone");
    const QString sources = m_dir.filePath("Sources");
    ASSERT_TRUE(QDir().mkpath(sources));
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::wav;
    const struct {
        QString source;
        QString importedEnd;   // the new recording's name, or how it ends after its date
    } rows[] = {
        {"Interview.wav", " Interview.m4a"},
        {"2026-09-20 10.00 budget review.wav", "2026-09-20 10.00 budget review 2.m4a"},
        {"2026-09-20 10.00 BUDGET REVIEW.wav", "2026-09-20 10.00 BUDGET REVIEW 3.m4a"},
        // Only a transcript holds the name, in other case.
        {"2026-09-21 10.00 Notes.wav", "2026-09-21 10.00 Notes 2.m4a"},
    };
    // The rows run in order and each import stays in the folder. "BUDGET REVIEW" gets 3 because
    // the first recording holds the plain name and the row before took 2, both in other spellings.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.source.toStdString());
        const QString source = sources + "/" + row.source;
        test::writeTone(source, 48000, encoding);
        const QByteArray sourceBytes = test::readFile(source);
        const QString result = AudioImport::importFile(source, m_folder, {}, Clock::system());
        EXPECT_TRUE(QFileInfo(result).fileName().endsWith(row.importedEnd)) << result.toStdString();
        EXPECT_EQ(QFileInfo(result).path(), m_folder);
        // Opening the result proves it is readable audio, and the frame count that nothing was cut
        // or padded on the way from WAV.
        EXPECT_EQ(AudioFile::open(result).frameCount(), 48000);
        EXPECT_EQ(test::readFile(source), sourceBytes) << "the source is only read";
        // The encoded bytes can't be predicted, so they are taken from the result. From the next
        // row on, they show that later imports leave this file alone.
        files.insert(QFileInfo(result).fileName(), test::readFile(result));
        expectFolder(files);
    }
}

TEST_F(RecordingsOnAnExfatDrive, MoveToTrashAndUndoPutEveryFileBack)
{
    const QMap<QString, QByteArray> files = makeRecording("2026-09-24 10.00 Call");
    const RecordingLibrary::Item recording = item("2026-09-24 10.00 Call");
    // The freedesktop.org trash for a mounted drive lies at its top and ends in the user's id, so
    // trashing stays a move within the drive.
    const QString trash = m_drive->path() + "/.Trash-" + QString::number(::getuid());

    const QList<RecordingFiles::Move> moves = RecordingFiles::trash(recording.allFiles());
    EXPECT_TRUE(test::entries(m_folder).isEmpty());
    ASSERT_EQ(moves.size(), 4);
    for (const RecordingFiles::Move& move : moves) {
        EXPECT_EQ(QFileInfo(move.to).path(), trash + "/files");
        EXPECT_EQ(test::readFile(move.to), files.value(QFileInfo(move.from).fileName()));
        // The path is relative to the top of the drive and percent-encoded, so each space in the
        // name becomes %20.
        EXPECT_TRUE(test::readFile(Trash::infoFile(move.to)).contains("Path=Recordings/2026-09-24%2010.00%20Call"));
    }

    // Undo runs the moves backwards, last one first, each with its two ends exchanged.
    QList<RecordingFiles::Move> back;
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        back.append(it->reversed());
    RecordingFiles::apply(back);
    expectFolder(files);
    EXPECT_TRUE(test::entries(trash + "/files").isEmpty());
    // An info file left behind would describe something the trash no longer holds.
    EXPECT_TRUE(test::entries(trash + "/info").isEmpty());
}

TEST_F(RecordingsOnAnExfatDrive, ANewTextFileIsWrittenAndNeverOverAnother)
{
    const QString copy = at("2026-09-24 10.00 Call - Speaker names.txt");
    TextFiles::writeNew(copy, "Edited: 2026-09-24\n");
    EXPECT_EQ(test::readFile(copy), "Edited: 2026-09-24\n");
    try {
        TextFiles::writeNew(at("2026-09-24 10.00 call - speaker NAMES.txt"), "another");
        ADD_FAILURE() << "a new file went over one the drive holds in other case";
    } catch (const FileError& error) {
        // The second name differs only in case, so the drive itself has to report it as existing.
        EXPECT_EQ(error.code(), EEXIST);
    }
    // One entry, still in the first spelling: the refused write neither added a file nor renamed
    // the old one.
    EXPECT_EQ(test::entries(m_folder), QStringList{"2026-09-24 10.00 Call - Speaker names.txt"});
    EXPECT_EQ(test::readFile(copy), "Edited: 2026-09-24\n");
}

// Renamed in the file manager (a rename(2) of the main file, as GIO's move does) while the
// library watches: the companions follow by name, and the drive is said once to keep no
// extended attributes.
TEST_F(RecordingsOnAnExfatDrive, ARenameInTheFileManagerTakesTheCompanionsAlong)
{
    const QMap<QString, QByteArray> files = makeRecording("2026-09-24 10.00 Standup");
    makeRecording("2026-09-25 10.00 Retro");
    QList<QPair<QString, QString>> warnings;
    NotificationCenter center;
    // The library lists and watches for real here; only the notification center and the log are
    // the test's own.
    RecordingLibrary::Seams seams = RecordingLibrary::Seams::production();
    seams.notifications = &center;
    seams.log = [&](ActivityEntry::Level, const QString& title, const std::optional<QString>& details) {
        warnings.append({title, details.value_or(QString())});
    };
    QList<RecordingFiles::Move> relinked;
    RecordingLibrary library(m_folder, 0.05, seams,
                             [&](const RecordingLibrary::LinksChange& change) { relinked += change.moves; });
    library.setLinksRecordings(true);
    library.startWatching();
    // The library has to know the recording under its old name before the file moves, or it would
    // have nothing to connect the new name with.
    ASSERT_TRUE(test::waitUntil([&] { return library.items().size() == 2 && !library.isRefreshing(); }, 20000));
    ASSERT_TRUE(library.isWatching());

    // Moves the main file alone and behind the library's back, so bringing the other files along
    // is left to the watching library.
    ASSERT_EQ(::rename(QFile::encodeName(at("2026-09-24 10.00 Standup.m4a")).constData(),
                       QFile::encodeName(at("2026-09-24 10.00 Daily standup.m4a")).constData()),
              0);
    // Three moves, for the track, the transcript and the summary; the main file has already moved.
    ASSERT_TRUE(test::waitUntil([&] { return relinked.size() == 3; }, 20000)) << relinked.size();
    ASSERT_TRUE(test::waitUntil([&] { return !library.isRefreshing(); }, 20000));

    // Only the files move: a title line is rewritten by the program's own renames.
    QMap<QString, QByteArray> expected = renamed(files, "2026-09-24 10.00 Standup", "2026-09-24 10.00 Daily standup",
                                                 "2026-09-24 10.00 Standup");
    // expectFolder wants the whole folder, so the other recording's files are added as they stand.
    for (const QString& name : test::entries(m_folder)) {
        if (name.contains("Retro"))
            expected.insert(name, test::readFile(at(name)));
    }
    expectFolder(expected);
    const std::optional<RecordingLibrary::Item> listed = library.item(at("2026-09-24 10.00 Daily standup.m4a"));
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->hasTranscript());
    // The microphone track and the summary are attached to the recording under its new name.
    EXPECT_EQ(listed->tracks.size(), 1);
    EXPECT_EQ(listed->analyses.size(), 1);
    // The folder holds eight files, yet there is a single warning.
    ASSERT_EQ(warnings.size(), 1) << "said once for the drive, not once per file";
    EXPECT_TRUE(warnings[0].second.contains("This drive keeps no extended attributes")) << warnings[0].second.toStdString();
}

} // namespace
} // namespace pm::exfat_recordings_test
