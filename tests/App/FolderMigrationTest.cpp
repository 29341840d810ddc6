/*
 * Runs the move of the app's folders from "Murmurcastle" to "Parleyminder" on real files and
 * checks three results together: the report lines, the files on disk and the stored paths. Most
 * tests go through a fixture with a temporary home and stored paths of its own, so they don't
 * depend on each other. They put files under the former name, call run or runAtLaunch, and compare
 * the whole report, whose order is application support, logs, documents. The last test instead
 * uses the process-wide defaults, activity log and instance lock, and so needs an environment set
 * up for tests.
 */
#include "Activity/ActivityLog.h"
#include "App/FolderMigration.h"
#include "Platform/LockedFolder.h"
#include "Platform/Paths.h"
#include "Platform/SingleInstance.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;
using Level = ActivityEntry::Level;
using FolderMigration::ReportLine;

namespace {

// Replaces a file that is already there. It returns void because ASSERT_TRUE returns from the
// function it stands in; a failed open therefore ends only this helper, and the calling test runs
// on, marked as failed.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// An absent file gives "<missing>" rather than an empty array, so a check on an empty file can't
// pass because the file is gone.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

// A home of its own below the test's HOME, with the three parents the migration works in.
class FolderMigrationTest : public testing::Test {
protected:
    // The locations are derived from m_home, so m_home must stay declared before them: members are
    // initialised in the order of declaration. The three parents aren't created here; put makes
    // them as a test needs them.
    FolderMigrationTest()
        : m_home(Paths::home() + "/user-XXXXXX")
        , m_locations{m_home.filePath("Documents"), m_home.filePath(".local/state"), m_home.filePath(".local/share")}
    {
    }

    // The path as the report writes it, with the test's HOME as "~".
    QString tilde(const QString& path) const { return "~" + path.mid(Paths::home().size()); }
    QString documents(const QString& rest) const { return m_locations.documents + "/" + rest; }
    QString logs(const QString& rest) const { return m_locations.logs + "/" + rest; }
    QString support(const QString& rest) const { return m_locations.applicationSupport + "/" + rest; }

    // Removes the whole tree when the fixture is destroyed, which gtest does after each test.
    QTemporaryDir m_home;
    FolderMigration::Locations m_locations;
    FolderMigration::StoredPaths m_paths = FolderMigration::StoredPaths::inMemory();
};

} // namespace

TEST_F(FolderMigrationTest, OnlyFormerFoldersAreRenamedRecordingsAndAll)
{
    // This file also makes the documents folder eligible: with nothing under application support
    // it would be left alone, as a later test shows.
    put(support("Murmurcastle/Sessions/A1/microphone.caf"), "mic");
    put(logs("Murmurcastle/Logs/activity.jsonl"), "{}\n");
    put(documents("Murmurcastle/2026-09-26 14.03 Zoom.m4a"), "audio");
    m_paths.set(documents("Murmurcastle/2026-09-26 14.03 Zoom.m4a"), "mainWindowRecording");

    const QList<ReportLine> report = FolderMigration::run(m_locations, m_paths);

    // A folder moved in one rename gives a single info line without details, however many files it
    // holds.
    const QList<ReportLine> expected{
        {"Renamed " + tilde(support("Murmurcastle")) + " to Parleyminder, the app's new name", Level::info, {}},
        {"Renamed " + tilde(logs("Murmurcastle")) + " to Parleyminder, the app's new name", Level::info, {}},
        {"Renamed " + tilde(documents("Murmurcastle")) + " to Parleyminder, the app's new name", Level::info, {}},
    };
    EXPECT_EQ(report, expected);
    EXPECT_EQ(contents(support("Parleyminder/Sessions/A1/microphone.caf")), "mic");
    EXPECT_EQ(contents(logs("Parleyminder/Logs/activity.jsonl")), "{}\n");
    EXPECT_EQ(contents(documents("Parleyminder/2026-09-26 14.03 Zoom.m4a")), "audio");
    EXPECT_FALSE(exists(support("Murmurcastle")) || exists(logs("Murmurcastle")) || exists(documents("Murmurcastle")));
    // The recordings folder now has the new name, so no explicit choice is stored; that happens
    // only when the rename fails.
    EXPECT_FALSE(m_paths.get("outputFolder"));
    // A stored path inside a renamed folder follows it: the folder's name changes and the file's
    // name stays.
    EXPECT_EQ(m_paths.get("mainWindowRecording"), documents("Parleyminder/2026-09-26 14.03 Zoom.m4a"));
    EXPECT_TRUE(tilde(support("x")).startsWith("~/user-"));
}

TEST_F(FolderMigrationTest, BothNamesMergeAndAClashKeepsBothFiles)
{
    // Each file holds the name of the folder it starts in, so its contents tell after the merge
    // which side it came from. The session folders differ by name and don't clash, although both
    // sides have a "Sessions" folder.
    for (const QString& name : QStringList{"Murmurcastle", "Parleyminder"}) {
        put(support(name + "/Sessions/" + name + "-session/track.caf"), name.toUtf8());
        put(logs(name + "/Logs/activity.jsonl"), name.toUtf8());
        put(documents(name + "/2026-09-26 14.03 Zoom.m4a"), name.toUtf8());
        put(documents(name + "/.DS_Store"), name.toUtf8());
    }
    // The former folder has a "Zoom 2" of its own. That file keeps its name, so the clashing
    // "Zoom.m4a" has to skip 2 and arrive as "Zoom 3".
    put(documents("Murmurcastle/2026-09-26 14.03 Zoom 2.m4a"), "an older second one");
    put(documents("Murmurcastle/.hidden"), "hidden");

    const QList<ReportLine> report = FolderMigration::run(m_locations, m_paths);

    const QString kept = "Kept under another name, as one by the same name was there:\n";
    const auto moved = [&](const QString& parent) {
        return "Moved what " + tilde(parent + "/Murmurcastle") + " held to " + tilde(parent + "/Parleyminder")
            + ", the app's new name";
    };
    // Application support has no details because nothing in it clashed. The clash of the two
    // .DS_Store files isn't listed under documents either.
    const QList<ReportLine> expected{
        {moved(m_locations.applicationSupport), Level::info, {}},
        {moved(m_locations.logs), Level::info, kept + "activity.jsonl → activity 2.jsonl"},
        {moved(m_locations.documents), Level::info,
         kept + "2026-09-26 14.03 Zoom.m4a → 2026-09-26 14.03 Zoom 3.m4a"},
    };
    EXPECT_EQ(report, expected);

    // Subfolders of one name merge item by item.
    EXPECT_EQ(contents(support("Parleyminder/Sessions/Murmurcastle-session/track.caf")), "Murmurcastle");
    EXPECT_EQ(contents(support("Parleyminder/Sessions/Parleyminder-session/track.caf")), "Parleyminder");
    // In a clash the file already under the new name keeps its name and contents; the one moved in
    // gets the number.
    EXPECT_EQ(contents(logs("Parleyminder/Logs/activity.jsonl")), "Parleyminder");
    EXPECT_EQ(contents(logs("Parleyminder/Logs/activity 2.jsonl")), "Murmurcastle");
    EXPECT_EQ(contents(documents("Parleyminder/2026-09-26 14.03 Zoom.m4a")), "Parleyminder");
    EXPECT_EQ(contents(documents("Parleyminder/2026-09-26 14.03 Zoom 2.m4a")), "an older second one");
    EXPECT_EQ(contents(documents("Parleyminder/2026-09-26 14.03 Zoom 3.m4a")), "Murmurcastle");
    // Hidden files have to be moved too, or the former folder would not be empty at the end.
    EXPECT_EQ(contents(documents("Parleyminder/.hidden")), "hidden");
    // The former .DS_Store is dropped rather than kept under a number, the one exception here to
    // keeping both files.
    EXPECT_EQ(contents(documents("Parleyminder/.DS_Store")), "Parleyminder");
    EXPECT_FALSE(exists(support("Murmurcastle")) || exists(logs("Murmurcastle")) || exists(documents("Murmurcastle")));
}

TEST_F(FolderMigrationTest, ItemsThatCantBeMergedStayAndAreListed)
{
    // A former "folder" that is a file can't be listed, so it stays where it is.
    put(support("Murmurcastle"), "not a folder");
    // With the new name already taken, a plain rename is no way out and the contents have to be
    // merged.
    QDir().mkpath(support("Parleyminder"));

    const QList<ReportLine> report = FolderMigration::run(m_locations, m_paths);

    const QList<ReportLine> expected{{"Some files couldn't be moved from " + tilde(support("Murmurcastle")) + " to "
                                          + tilde(support("Parleyminder")),
                                      Level::warning, tilde(support("Murmurcastle"))}};
    EXPECT_EQ(report, expected);
    EXPECT_EQ(contents(support("Murmurcastle")), "not a folder");
    // What stayed behind still counts as work to do, even after a run that reported it.
    EXPECT_TRUE(FolderMigration::needsMigration(m_locations));
}

TEST_F(FolderMigrationTest, DocumentsAreLeftAloneUntilTheAppHasRecordedOrWhenAFolderWasChosen)
{
    // No application support folder exists yet, so of the two former folders only the logs one is
    // moved and the report has one line.
    put(documents("Murmurcastle/old.m4a"), "audio");
    put(logs("Murmurcastle/Logs/activity.jsonl"), "");
    const QList<ReportLine> unused = FolderMigration::run(m_locations, m_paths);
    EXPECT_EQ(unused.size(), 1);
    EXPECT_TRUE(exists(logs("Parleyminder/Logs/activity.jsonl")));
    EXPECT_TRUE(exists(documents("Murmurcastle/old.m4a")));

    // Now the app has recorded, so the chosen output folder is the only thing left that holds the
    // documents rename back. The logs were moved by the first run, hence the empty report.
    QDir().mkpath(support("Parleyminder/Sessions"));
    m_paths.set(QStringLiteral("/mnt/nas/Calls"), "outputFolder");
    EXPECT_TRUE(FolderMigration::run(m_locations, m_paths).isEmpty());
    EXPECT_TRUE(exists(documents("Murmurcastle/old.m4a")));
    EXPECT_EQ(m_paths.get("outputFolder"), "/mnt/nas/Calls");
}

TEST_F(FolderMigrationTest, ARecordingsFolderThatCantBeMovedStaysTheRecordingsFolder)
{
    put(support("Parleyminder/Sessions/.keep"), "");
    put(documents("Murmurcastle/old.m4a"), "audio");
    m_paths.set(documents("Murmurcastle/old.m4a"), "mainWindowRecording");
    // The parent is locked, not the former folder itself, because a rename changes the entries of
    // the folder that holds the item. The files are put in place before this, while the parent can
    // still be written to.
    LockedFolder locked(m_locations.documents);
    if (!locked.locked())
        GTEST_SKIP() << "this system can't lock a folder against renames";

    const QList<ReportLine> report = FolderMigration::run(m_locations, m_paths);

    ASSERT_EQ(report.size(), 1);
    EXPECT_EQ(report.at(0).level, Level::warning);
    // The reason after the colon depends on the system, so only the start is compared, and the
    // size check makes sure that some reason follows.
    const QString start = "Couldn't rename " + tilde(documents("Murmurcastle")) + " to Parleyminder: ";
    EXPECT_TRUE(report.at(0).message.startsWith(start)) << report.at(0).message.toStdString();
    EXPECT_GT(report.at(0).message.size(), start.size());
    EXPECT_EQ(report.at(0).details, "The recordings stay there: Settings shows it as the recordings folder.");
    // This was unset before the run. Storing the former folder keeps it in use although its name
    // is no longer the default one, and the remembered recording's path stays valid.
    EXPECT_EQ(m_paths.get("outputFolder"), documents("Murmurcastle"));
    EXPECT_EQ(m_paths.get("mainWindowRecording"), documents("Murmurcastle/old.m4a"));
    EXPECT_TRUE(exists(documents("Murmurcastle/old.m4a")));
}

TEST_F(FolderMigrationTest, ASecondLaunchAfterACompleteMigrationReportsNothing)
{
    put(support("Murmurcastle/Sessions/x"), "");
    put(logs("Murmurcastle/Logs/activity.jsonl"), "");
    put(documents("Murmurcastle/a.m4a"), "");
    // One line for each of the three parents; the files can be empty, as only their paths matter
    // here.
    EXPECT_EQ(FolderMigration::run(m_locations, m_paths).size(), 3);
    EXPECT_FALSE(FolderMigration::needsMigration(m_locations));
    EXPECT_TRUE(FolderMigration::run(m_locations, m_paths).isEmpty());
}

TEST_F(FolderMigrationTest, AnotherCopyRunningStopsTheMigration)
{
    const QString lockFolder = m_home.filePath("runtime");
    // Two objects with the same name and lock folder compete for one lock even within this
    // process, so this one plays the other copy.
    SingleInstance running(QStringLiteral("parleyminder"), lockFolder);
    ASSERT_TRUE(running.acquire());
    QList<ReportLine> logged;
    // The log function takes the level first while a ReportLine begins with the message, so the
    // values are reordered to be compared as report lines.
    const ActivityLogFunction log = [&](Level level, const QString& message, const std::optional<QString>& details) {
        logged.append({message, level, details});
    };

    put(documents("Murmurcastle/a.m4a"), "");
    put(support("Murmurcastle/Sessions/x"), "");
    {
        SingleInstance launching(QStringLiteral("parleyminder"), lockFolder);
        FolderMigration::runAtLaunch(m_locations, m_paths, launching, log);
        EXPECT_FALSE(launching.isHeld());
    }
    // One warning stands for all the folders, and nothing has been renamed when it is logged.
    const QList<ReportLine> expected{{"Folders not renamed: another copy of the app is running", Level::warning,
                                      "They're renamed at the next launch once it's quit."}};
    EXPECT_EQ(logged, expected);
    EXPECT_TRUE(exists(support("Murmurcastle/Sessions/x")));
    EXPECT_TRUE(exists(documents("Murmurcastle/a.m4a")));

    // A former folder only in the documents folder: nothing at all.
    QDir(support("Murmurcastle")).removeRecursively();
    // Emptied so that the next check sees only what the second launch logs.
    logged.clear();
    SingleInstance launching(QStringLiteral("parleyminder"), lockFolder);
    FolderMigration::runAtLaunch(m_locations, m_paths, launching, log);
    // Without application support the documents folder isn't due for renaming, so there is nothing
    // to warn about although the lock is still taken.
    EXPECT_TRUE(logged.isEmpty());

    // Once the other copy has quit, the launch takes the lock and does the work.
    running.release();
    // A former logs folder gives the launch work to do again. The documents folder still isn't
    // due, which is why one line is expected.
    put(logs("Murmurcastle/Logs/activity.jsonl"), "");
    FolderMigration::runAtLaunch(m_locations, m_paths, launching, log);
    // The lock stays held after the migration, so it covers the launch from then on.
    EXPECT_TRUE(launching.isHeld());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.at(0).message, "Renamed " + tilde(logs("Murmurcastle")) + " to Parleyminder, the app's new name");
}

TEST(FolderMigration, AFreeNameNumbersTheStem)
{
    QTemporaryDir folder(Paths::temporaryDirectory() + "/free-XXXXXX");
    // The only file in the folder. For "Zoom.m4a" the number 2 is therefore taken and 3 is the
    // first free one.
    put(folder.filePath("2026-09-26 14.03 Zoom 2.m4a"), "");
    struct Case {
        const char* like;
        const char* free;
    };
    // The names asked for don't exist here, yet each gets a number: the function looks for a
    // numbered name and doesn't offer the plain one. The number goes before the last suffix, so
    // "archive.tar.gz" gives "archive.tar 2.gz". A leading dot, or the dot in "14.03 Zoom",
    // doesn't start a suffix, so there the number goes at the end.
    const Case cases[] = {
        {"2026-09-26 14.03 Zoom.m4a", "2026-09-26 14.03 Zoom 3.m4a"},
        {"activity.jsonl", "activity 2.jsonl"},
        {"archive.tar.gz", "archive.tar 2.gz"},
        {"Sessions", "Sessions 2"},
        {".DS_Store", ".DS_Store 2"},
        {"2026-09-26 14.03 Zoom", "2026-09-26 14.03 Zoom 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderMigration::freeURL(folder.filePath(c.like)), folder.filePath(c.free)) << c.like;
}

TEST(FolderMigration, LaunchInTheUsersFoldersLogsIntoTheSharedLog)
{
    // These are the folders the environment names, and the test writes into them, so the XDG
    // variables have to point to folders meant for tests.
    const FolderMigration::Locations user = FolderMigration::Locations::user();
    EXPECT_EQ(user.applicationSupport, qEnvironmentVariable("XDG_DATA_HOME"));
    EXPECT_EQ(user.logs, qEnvironmentVariable("XDG_STATE_HOME"));
    EXPECT_EQ(user.documents, QFileInfo(Paths::defaultRecordingsFolder()).absolutePath());

    // No folder of the new name may exist beforehand: the messages expected below are those of a
    // rename, and a merge words them differently.
    put(user.applicationSupport + "/Murmurcastle/Sessions/A/mic.caf", "mic");
    put(user.logs + "/Murmurcastle/Logs/notes.txt", "old");
    put(user.documents + "/Murmurcastle/a.m4a", "audio");
    UserDefaults::standard().setString("mainWindowRecording", user.documents + "/Murmurcastle/a.m4a");
    // Silences the system log during the launch; the previous sink is put back right after it,
    // since the sink is shared by the process.
    const SystemLog::Sink previous = SystemLog::setSink([](const SystemLog::Message&) {});

    FolderMigration::runAtLaunch();

    SystemLog::setSink(previous);
    EXPECT_EQ(contents(Paths::applicationSupport() + "/Sessions/A/mic.caf"), "mic");
    EXPECT_EQ(contents(Paths::logs() + "/notes.txt"), "old");
    EXPECT_EQ(contents(Paths::defaultRecordingsFolder() + "/a.m4a"), "audio");
    EXPECT_EQ(UserDefaults::standard().string("mainWindowRecording"), Paths::defaultRecordingsFolder() + "/a.m4a");
    EXPECT_FALSE(UserDefaults::standard().contains("outputFolder"));
    EXPECT_TRUE(SingleInstance::shared().isHeld());

    // The shared log may hold entries of other categories and levels, so only the app's info lines
    // are collected. Another such line logged earlier in this process would still fail the
    // comparison.
    QStringList messages;
    for (const ActivityEntry& entry : ActivityLog::shared().entries()) {
        if (entry.category == ActivityEntry::Category::app && entry.level == Level::info)
            messages.append(entry.message);
    }
    // The first two paths are expected in full and the last with "~", so the XDG folders must lie
    // outside HOME, and Documents directly below it.
    EXPECT_EQ(messages, (QStringList{"Renamed " + user.applicationSupport + "/Murmurcastle to Parleyminder, the app's new name",
                                     "Renamed " + user.logs + "/Murmurcastle to Parleyminder, the app's new name",
                                     "Renamed ~/Documents/Murmurcastle to Parleyminder, the app's new name"}));
}
