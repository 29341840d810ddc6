// "Folders renamed after the app": the former product's folders moved to the current name in
// five synthetic homes, each with its stored paths kept in memory, never the user's.

#include "SelfTests/MainWindow/MainWindowMigrationChecks.h"

#include "App/FolderMigration.h"
#include "Core/SettingsKeys.h"
#include "Platform/Files.h"
#include "Platform/LockedFolder.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Synthetic/CheckTexts.h"

#include <algorithm>

namespace pm {

namespace {

using MigrationLevel = ActivityEntry::Level;
using MigrationReport = QList<FolderMigration::ReportLine>;

// Builds small homes on disk, runs FolderMigration::run on their locations, then looks at three
// things: which folders and files exist, what the stored paths hold, and what the returned report
// says. The homes have different names under one Migration folder, so no check sees another's
// files. A missing output folder key means the default recordings folder is in use, so several
// checks look at the key as well as the disk.
const QString& migratedZoom()
{
    static const QString name = QStringLiteral("2026-09-26 14.03 Zoom.m4a");
    return name;
}

// The first home with this file has it in the old folder alone, so it must move under its own
// name, while the Zoom file, present in both folders, must be kept as a copy.
const QString& meetOfTheDayBefore()
{
    static const QString name = QStringLiteral("2026-09-25 10.00 Google Meet.m4a");
    return name;
}

// Turns a report into one line for a check's detail text, with "nil" for a line without details.
QString migrationReportText(const MigrationReport& report)
{
    QStringList lines;
    // The three texts go to one arg call, so a "%" followed by a digit inside a message isn't
    // taken for a place to fill.
    for (const FolderMigration::ReportLine& line : report)
        lines.append(QStringLiteral("(%1, %2, %3)")
                         .arg(CheckTexts::quoted(line.message), rawValue(line.level),
                              line.details ? CheckTexts::quoted(*line.details) : QStringLiteral("nil")));
    return u'[' + lines.join(QStringLiteral(", ")) + u']';
}

// The exact count comes first, because all_of is true for an empty report. A report with a line
// too many or too few fails even when its lines are all info.
bool isAllInfo(const MigrationReport& report, qsizetype lines)
{
    return report.size() == lines
        && std::all_of(report.begin(), report.end(), [](const auto& line) { return line.level == MigrationLevel::info; });
}

// A home's folders, each path given inside its folder.
struct MigrationHome {
    // The parents of the product's folders, not those folders themselves: a renaming happens one
    // level below each of the three.
    FolderMigration::Locations locations;

    QString documents(const QString& path) const { return locations.documents + u'/' + path; }
    QString state(const QString& path) const { return locations.logs + u'/' + path; }
    QString data(const QString& path) const { return locations.applicationSupport + u'/' + path; }
};

// Unset means the default folder, so the checks read it to tell "still the default" from a path
// written by the migration.
QString outputFolderKey()
{
    return QLatin1String(SettingsKeys::outputFolder);
}

// Holds a full path to a recording, which goes stale when its folder is renamed unless the
// migration rewrites it.
QString shownRecordingKey()
{
    return QLatin1String(SettingsKeys::mainWindowRecording);
}

// A home under the group's folder with the former product's activity file, working files when it
// recorded, and recordings folders.
MigrationHome makeMigrationHome(const QString& root, const QString& name, bool recordedBefore, const QStringList& recordings)
{
    const QString path = root + QStringLiteral("/Migration/") + name;
    // Filled by position: documents, logs, applicationSupport. The activity log's location is the
    // home's "state" folder, and "Logs" is a folder inside the product's own.
    const MigrationHome made{
        {path + QStringLiteral("/Documents"), path + QStringLiteral("/state"), path + QStringLiteral("/data")}};
    // Nothing before this line makes the home, so this call is relied on for the parent folders
    // too, and it has to come before the file written into it.
    Files::makeFolder(made.state(QStringLiteral("Murmurcastle/Logs")));
    MainWindowChecks::writeText(QStringLiteral("activity.jsonl"), QStringLiteral("{}"), made.state(QStringLiteral("Murmurcastle/Logs")));
    // The Sessions folder is the one trace of earlier recording. Without it the migration must
    // leave Documents alone, which the "fresh" home tests.
    if (recordedBefore)
        Files::makeFolder(made.data(QStringLiteral("Murmurcastle/Sessions")));
    // Each recordings folder gets a file by the same name, so a home given both names starts with
    // a clash: two Zoom files that can't both keep their name in one folder.
    for (const QString& recordingsFolder : recordings) {
        Files::makeFolder(made.documents(recordingsFolder));
        MainWindowChecks::writeText(migratedZoom(), QStringLiteral("audio"), made.documents(recordingsFolder));
    }
    return made;
}

// A home that recorded before, with the default folder: everything renamed, once.
void checkRecordedHome(MainWindowChecks& checks, const QString& root)
{
    const MigrationHome recorded = makeMigrationHome(root, QStringLiteral("recorded"), true, {QStringLiteral("Murmurcastle")});
    const FolderMigration::StoredPaths recordedPaths = FolderMigration::StoredPaths::inMemory();
    // Stored under the old folder's name, so the check below can tell whether the migration
    // rewrote the path along with the folder.
    recordedPaths.set(recorded.documents(QStringLiteral("Murmurcastle/") + migratedZoom()), shownRecordingKey());
    const MigrationReport recordedReport = FolderMigration::run(recorded.locations, recordedPaths);
    // Both halves are needed: the new path alone would also be there after a copy that left the
    // old folder behind.
    checks.check(Files::exists(recorded.documents(QStringLiteral("Parleyminder/") + migratedZoom()))
                      && !Files::exists(recorded.documents(QStringLiteral("Murmurcastle"))),
                  QStringLiteral("the recordings folder is renamed, recordings and all"));
    // The old names are looked for at the product folder's level, so a renaming of just the inner
    // Logs or Sessions folder would fail.
    checks.check(Files::exists(recorded.state(QStringLiteral("Parleyminder/Logs/activity.jsonl")))
                      && Files::exists(recorded.data(QStringLiteral("Parleyminder/Sessions")))
                      && !Files::exists(recorded.state(QStringLiteral("Murmurcastle")))
                      && !Files::exists(recorded.data(QStringLiteral("Murmurcastle"))),
                  QStringLiteral("so are the activity log's folder and the working files'"));
    checks.check(recordedPaths.get(shownRecordingKey()) == recorded.documents(QStringLiteral("Parleyminder/") + migratedZoom()),
                  QStringLiteral("the recording the window shows follows its folder"));
    // Three lines, one for each folder renamed: recordings, activity log, working files. The
    // output folder key must stay unset, since writing the new path there would turn the default
    // into a chosen folder.
    checks.check(!recordedPaths.get(outputFolderKey()) && isAllInfo(recordedReport, 3),
                  QStringLiteral("the default folder is still the default, and each renaming is logged"),
                  [&recordedReport] { return migrationReportText(recordedReport); });
    // Run again on the same home and the same stored paths: an empty report shows that the
    // migration recognizes its own result and can run at each launch.
    checks.check(FolderMigration::run(recorded.locations, recordedPaths).isEmpty(), QStringLiteral("the next launch has nothing to do"));
}

// A folder chosen in Settings, and nothing recorded yet: Documents is left alone.
void checkUntouchedDocuments(MainWindowChecks& checks, const QString& root)
{
    const MigrationHome custom = makeMigrationHome(root, QStringLiteral("custom"), true, {QStringLiteral("Murmurcastle")});
    const FolderMigration::StoredPaths customPaths = FolderMigration::StoredPaths::inMemory();
    // Set before the run, since a stored output folder is what keeps the migration out of
    // Documents. The home still has a folder by the old name there, so a wrong renaming would
    // show.
    customPaths.set(QStringLiteral("/media/nas/Calls"), outputFolderKey());
    FolderMigration::run(custom.locations, customPaths);
    // The working files' folder must still be renamed: a chosen recordings folder holds back the
    // Documents part alone.
    checks.check(Files::exists(custom.documents(QStringLiteral("Murmurcastle")))
                      && !Files::exists(custom.documents(QStringLiteral("Parleyminder")))
                      && Files::exists(custom.data(QStringLiteral("Parleyminder"))),
                  QStringLiteral("with a folder chosen in Settings, Documents is left alone"));

    // Made without the Sessions folder but with a recordings folder by the old name, so leaving
    // Documents alone can't be put down to there being nothing to rename.
    const MigrationHome fresh = makeMigrationHome(root, QStringLiteral("fresh"), false, {QStringLiteral("Murmurcastle")});
    FolderMigration::run(fresh.locations, FolderMigration::StoredPaths::inMemory());
    checks.check(Files::exists(fresh.documents(QStringLiteral("Murmurcastle")))
                      && !Files::exists(fresh.documents(QStringLiteral("Parleyminder"))),
                  QStringLiteral("nothing recorded yet: Documents isn't looked into"));
}

// Both names taken: the former folders join the new ones.
void checkBothNamesTaken(MainWindowChecks& checks, const QString& root)
{
    // Both recordings folders hold the Zoom file from makeMigrationHome, which gives the clash
    // that the copy's name is checked on.
    const MigrationHome both = makeMigrationHome(root, QStringLiteral("both"), true,
                                                 {QStringLiteral("Murmurcastle"), QStringLiteral("Parleyminder")});
    // The same hidden file on both sides is a second clash. It must not keep the old folder from
    // going away, which the first check below requires.
    MainWindowChecks::writeText(QStringLiteral(".DS_Store"), {}, both.documents(QStringLiteral("Murmurcastle")));
    MainWindowChecks::writeText(QStringLiteral(".DS_Store"), {}, both.documents(QStringLiteral("Parleyminder")));
    MainWindowChecks::writeText(meetOfTheDayBefore(), QStringLiteral("audio"), both.documents(QStringLiteral("Murmurcastle")));
    // From here the new names exist for the log and the working files too, so a plain rename of
    // either folder isn't possible and their contents have to be merged.
    Files::makeFolder(both.state(QStringLiteral("Parleyminder/Logs")));
    Files::makeFolder(both.data(QStringLiteral("Murmurcastle/Sessions/2026-09-25 10.00")));
    Files::makeFolder(both.data(QStringLiteral("Parleyminder/Sessions")));
    // Clashes with the log written by makeMigrationHome. The one from the old folder is expected
    // as "activity 2.jsonl", numbered before the extension.
    MainWindowChecks::writeText(QStringLiteral("activity.jsonl"), QStringLiteral("{}"), both.state(QStringLiteral("Parleyminder/Logs")));
    // Sessions exists on both sides but this session on the old side alone, so the file arrives at
    // its new path just when the merge goes down into folders that both sides have.
    MainWindowChecks::writeText(QStringLiteral("mic.caf"), QStringLiteral("track"),
                                both.data(QStringLiteral("Murmurcastle/Sessions/2026-09-25 10.00")));
    const FolderMigration::StoredPaths bothPaths = FolderMigration::StoredPaths::inMemory();
    bothPaths.set(both.documents(QStringLiteral("Murmurcastle/") + meetOfTheDayBefore()), shownRecordingKey());
    const MigrationReport bothReport = FolderMigration::run(both.locations, bothPaths);
    // What the new folder must hold afterwards: the Meet file under its own name, the Zoom file
    // that was there, and the old folder's Zoom file with " 2" before the extension.
    const QStringList joined{meetOfTheDayBefore(), migratedZoom(), QStringLiteral("2026-09-26 14.03 Zoom 2.m4a")};
    checks.check(std::all_of(joined.begin(), joined.end(),
                              [&both](const QString& name) {
                                  return Files::exists(both.documents(QStringLiteral("Parleyminder/") + name));
                              })
                      && !Files::exists(both.documents(QStringLiteral("Murmurcastle"))),
                  QStringLiteral("both names taken: the recordings join the new folder, a file by the same name kept as a copy"));
    checks.check(Files::exists(both.state(QStringLiteral("Parleyminder/Logs/activity 2.jsonl")))
                      && !Files::exists(both.state(QStringLiteral("Murmurcastle")))
                      && Files::exists(both.data(QStringLiteral("Parleyminder/Sessions/2026-09-25 10.00/mic.caf")))
                      && !Files::exists(both.data(QStringLiteral("Murmurcastle"))),
                  QStringLiteral("so do the activity log and the working files, folders merged"));
    // The order of the conditions matters: the count of 3 makes last() valid, and details is
    // tested before it is read. The last line must be the recordings folder's, as it is the one
    // expected to list the Zoom copy.
    checks.check(!bothPaths.get(outputFolderKey())
                      && bothPaths.get(shownRecordingKey()) == both.documents(QStringLiteral("Parleyminder/") + meetOfTheDayBefore())
                      && isAllInfo(bothReport, 3) && bothReport.last().details
                      && bothReport.last().details->contains(migratedZoom() + QStringLiteral(" \u2192 2026-09-26 14.03 Zoom 2.m4a")),
                  QStringLiteral("the default folder is still the default, and the copies kept are listed"),
                  [&bothReport] { return migrationReportText(bothReport); });
}

// A recordings folder that can't be renamed; skipped where a folder can't be locked.
void checkLockedHome(MainWindowChecks& checks, const QString& root)
{
    // Shared by the skip message and the check, so both outcomes are printed under the same words.
    const QString lockedLabel = QStringLiteral("a recordings folder that can't be renamed stays in use, and that's reported");
    const MigrationHome lockedHome = makeMigrationHome(root, QStringLiteral("locked"), true, {QStringLiteral("Murmurcastle")});
    const FolderMigration::StoredPaths lockedPaths = FolderMigration::StoredPaths::inMemory();
    MigrationReport lockedReport;
    {
        // Documents itself is locked, not the recordings folder: renaming an entry changes the
        // folder that contains it. The braces end the lock's life before the results are looked
        // at.
        const LockedFolder locked(lockedHome.locations.documents);
        // Returns without counting a pass or a failure, since nothing was tested.
        if (!locked.locked()) {
            SelfTest::print(QStringLiteral("  skipped: ") + lockedLabel + QStringLiteral(" (this folder can't be locked here)"));
            return;
        }
        lockedReport = FolderMigration::run(lockedHome.locations, lockedPaths);
    }
    // Here the output folder key must be set, to the old folder: left unset it would mean the
    // default under the new name, and the recordings would no longer be found. The warning is
    // expected as the last line, where the recordings folder is reported.
    checks.check(Files::exists(lockedHome.documents(QStringLiteral("Murmurcastle/") + migratedZoom()))
                      && lockedPaths.get(outputFolderKey()) == lockedHome.documents(QStringLiteral("Murmurcastle"))
                      && !lockedReport.isEmpty()
                      && lockedReport.last().level == MigrationLevel::warning,
                  lockedLabel, [&lockedReport] { return migrationReportText(lockedReport); });
}

} // namespace

// Prints the group's heading, then hands itself to the checks as the suite that counts them. The
// order of the four calls is free, as each one makes its own homes.
void MainWindowMigrationChecks::checkFolderMigration()
{
    SelfTest::print(QStringLiteral("\nFolders renamed after the app"));
    checkRecordedHome(*this, root());
    checkUntouchedDocuments(*this, root());
    checkBothNamesTaken(*this, root());
    checkLockedHome(*this, root());
}

} // namespace pm
