// "Listing …", "Durations" and "Folder states": the library's static listing of the synthetic
// folder, a live library's lazy duration reads and their cache, and a live library through a
// missing, an empty, a changed and an unreadable folder.

#include "SelfTests/MainWindow/MainWindowListingChecks.h"

#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Synthetic/CheckTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

using Item = RecordingLibrary::Item;

// Turns a status into the detail text handed to the checks. Only the unreadable case has a message
// printed with it, quoted so that its start and end show in the output.
QString statusName(const RecordingLibrary::Status& status)
{
    using Case = RecordingLibrary::Status::Case;
    switch (status.kind) {
    case Case::loading: return QStringLiteral("loading");
    case Case::ready: return QStringLiteral("ready");
    case Case::missingFolder: return QStringLiteral("missingFolder");
    case Case::accessDenied: return QStringLiteral("accessDenied");
    case Case::unreadable: return QStringLiteral("unreadable(%1)").arg(CheckTexts::quoted(status.message));
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a newly added case. A value outside the listed ones ends up here and gives a null
    // string.
    return {};
}

// The result points into the list passed in, so it holds only while that list keeps its elements
// in place. With no match it is nullptr, which callers test first; with two equal names the first
// one wins.
const Item* listedItem(const QList<Item>& items, const QString& baseName)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.baseName() == baseName; });
    return found == items.end() ? nullptr : &*found;
}

QStringList baseNames(const QList<Item>& items)
{
    QStringList names;
    for (const Item& item : items)
        names.append(item.baseName());
    return names;
}

QStringList titles(const QList<Item>& items)
{
    QStringList names;
    for (const Item& item : items)
        names.append(item.title);
    return names;
}

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The number's shortest form, as "0.6" or "2.0".
QString secondsText(double seconds)
{
    // Fifteen significant digits in 'g' format drop trailing zeros: 0.6 gives "0.6" as it is,
    // while 2.0 gives "2" and gets its ".0" back below.
    const QString text = QString::number(seconds, 'g', 15);
    return text.contains(u'.') ? text : text + QStringLiteral(".0");
}

// Asks for the effective user, as permission checks go by that one and not by the real user.
bool isRoot()
{
    return ::geteuid() == 0;
}

// A mode that can't be set throws with errno, which ends the group. Carrying on would test a
// folder that is still readable as if it were locked.
void setMode(const QString& path, mode_t mode)
{
    if (::chmod(QFile::encodeName(path).constData(), mode) != 0)
        throw FileError(FileError::Operation::write, path, errno);
}

} // namespace

// Takes one static listing, without a live library or a wait, and makes each check on that single
// result. The expected names, tracks and transcripts are those of the suite's synthetic folder, so
// a file added there has to be reflected here.
void MainWindowListingChecks::checkListing(const QString& folder)
{
    SelfTest::print(QStringLiteral("\nListing ") + folder);
    const RecordingLibrary::Listing listing = RecordingLibrary::list(folder);
    const QList<Item>& items = listing.items;

    check(listing.status == RecordingLibrary::Status::ready(), QStringLiteral("the folder is listed"),
           [&] { return statusName(listing.status); });

    const QStringList names = baseNames(items);
    // The whole list is compared, so a stray entry fails as surely as a wrong order. The first two
    // share the minute in their names, which leaves their creation to decide, later one first.
    // "Interview" has no date in its name and comes last by its creation on 20 September 2026.
    check(names == QStringList{meet() + QStringLiteral(" 2"), meet(), QStringLiteral("2026-09-25 09.30 Zoom"),
                                QStringLiteral("2026-09-24 08.00 Microsoft Teams - System Audio"),
                                QStringLiteral("2026-09-23 17.45 Slack"), QStringLiteral("2026-09-22 10.00 Broken"),
                                QStringLiteral("Interview")},
           QStringLiteral("7 recordings, newest first, same-minute calls by creation; tracks, subfolders, hidden and "
                          "other files left out"),
           [&] { return CheckTexts::list(names); });

    const QStringList shownTitles = titles(items);
    // Same order as the names above: "2026-09-25 09.30 Zoom" is titled "Zoom", the second Google
    // Meet call keeps its "2", and "Interview", with no date to strip, keeps its whole name.
    check(shownTitles == QStringList{QStringLiteral("Google Meet 2"), QStringLiteral("Google Meet"), QStringLiteral("Zoom"),
                                      QStringLiteral("Microsoft Teams - System Audio"), QStringLiteral("Slack"),
                                      QStringLiteral("Broken"), QStringLiteral("Interview")},
           QStringLiteral("titled by the call name, or the file name"), [&] { return CheckTexts::list(shownTitles); });

    // Each URL is rebuilt from the folder and its own file name, then compared as text. An empty
    // list would pass here, but it has already failed the check on the names.
    check(std::all_of(items.begin(), items.end(),
                       [&](const Item& item) {
                           return item.url == FilePaths::standardized(folder + u'/' + fileName(item.url));
                       }),
           QStringLiteral("URLs are standardized, like AppModel.transcriptions' keys"));

    // Both may be nullptr when the recording isn't listed. The checks below test the pointer
    // first, so a missing recording shows up as failed checks and not as a crash.
    const Item* meetItem = listedItem(items, meet());
    const Item* interview = listedItem(items, QStringLiteral("Interview"));
    check(meetItem && meetItem->date == localDate(2026, 9, 26, 14, 3), QStringLiteral("a recording's date comes from its name"));
    // msecsTo is signed, so the absolute value accepts a creation time less than a second off on
    // either side of noon.
    check(interview && std::abs(interview->date.msecsTo(localDate(2026, 9, 20, 12, 0))) < 1000,
           QStringLiteral("without a date in its name, from the file's creation"),
           [&] { return dateText(interview ? std::optional(interview->date) : std::nullopt); });

    QStringList meetTracks;
    if (meetItem) {
        for (const RecordingLibrary::Track& track : meetItem->tracks)
            meetTracks.append(RecordingName::trackWord(track.kind) + QStringLiteral(": ") + fileName(track.url));
    }
    // The word comes from the track's kind and the rest from its file, so a track filed under the
    // wrong kind fails too. If the recording wasn't found the list is empty and the check fails.
    check(meetTracks == QStringList{QStringLiteral("Microphone: ") + meet() + QStringLiteral(" - Microphone.m4a"),
                                     QStringLiteral("System Audio: ") + meet() + QStringLiteral(" - System Audio.m4a")},
           QStringLiteral("a recording's separate tracks go with it, microphone first"),
           [&] { return CheckTexts::list(meetTracks); });

    QStringList firstTracks;
    if (!items.isEmpty()) {
        for (const RecordingLibrary::Track& track : items.first().tracks)
            firstTracks.append(fileName(track.url));
    }
    // The first item is the " 2" recording, by the order checked above. Its track carries the
    // number after the track word and so begins with the other call's name; matching on the start
    // of the name alone would give it to the wrong recording.
    check(firstTracks == QStringList{meet() + QStringLiteral(" - Microphone 2.m4a")},
           QStringLiteral("\"\u2026 - Microphone 2\" goes with \"\u2026 2\""), [&] { return CheckTexts::list(firstTracks); });

    // The two are the Google Meet calls. The Teams recording's name ends like a track's, yet it is
    // listed as a recording of its own and isn't given to another.
    check(std::count_if(items.begin(), items.end(), [](const Item& item) { return !item.tracks.isEmpty(); }) == 2,
           QStringLiteral("other recordings have no tracks"));

    QStringList withTranscript;
    for (const Item& item : items) {
        if (item.hasTranscript())
            withTranscript.append(item.baseName());
    }
    check(withTranscript == QStringList{meet(), QStringLiteral("2026-09-23 17.45 Slack")},
           QStringLiteral("transcripts found next to their recording (also for an .M4A)"),
           [&] { return CheckTexts::list(withTranscript); });

    check(meetItem && fileName(FilePaths::replacingExtension(meetItem->url, u"txt")) == meet() + QStringLiteral(".txt"),
           QStringLiteral("the transcript is \"<recording name>.txt\""));
    // Four files: the recording, its two tracks and its transcript.
    check(meetItem && meetItem->allFiles().size() == 4,
           QStringLiteral("Show in File Manager selects the recording, its tracks and its transcript"));
}

// Follows one live library through three refreshes. Its counters run on from step to step, so the
// expected reads build on each other: 7, still 7, then 8. The Zoom recording stays replaced by a
// 2.5 s one afterwards.
void MainWindowListingChecks::checkDurations(const QString& folder)
{
    SelfTest::print(QStringLiteral("\nDurations"));
    RecordingLibrary library(folder, 0.5);
    refresh(library);
    // A recording that isn't listed and one whose duration wasn't read both give nullopt, so
    // either fails the check below.
    const auto durationOf = [&library](const QString& baseName) {
        const Item* item = listedItem(library.items(), baseName);
        return item ? item->duration : std::nullopt;
    };

    const QList<std::pair<QString, double>> expected{
        {QStringLiteral("2026-09-23 17.45 Slack"), 0.6},
        {QStringLiteral("2026-09-24 08.00 Microsoft Teams - System Audio"), 1.0},
        {QStringLiteral("2026-09-25 09.30 Zoom"), 1.5},
        {meet(), 2.0},
        {meet() + QStringLiteral(" 2"), 0.5},
        {QStringLiteral("Interview"), 0.8},
    };
    for (const auto& [baseName, seconds] : expected) {
        const std::optional<double> duration = durationOf(baseName);
        // Up to 0.05 s either way is accepted: for 0.6 s, a reading of 0.56 passes and 0.66 fails.
        check(duration && std::abs(*duration - seconds) < 0.05,
               baseName + QStringLiteral(": ") + secondsText(seconds) + QStringLiteral(" s"), [&] {
                   return duration ? QString::asprintf("%.3f s", *duration) : QStringLiteral("not read");
               });
    }

    // The outer optional says whether the file is listed, the inner one whether it has a duration;
    // both are needed to tell "listed without a duration" from "not listed".
    const std::optional<Item> broken = library.item(folder + QStringLiteral("/2026-09-22 10.00 Broken.m4a"));
    check(broken && !broken->duration, QStringLiteral("a file that isn't audio has no duration, and is still listed"));
    // Seven and not six: the failed attempt on the broken file counts as a read.
    check(library.durationReadCount() == 7, QStringLiteral("each file's duration read once"),
           [&] { return QStringLiteral("%1 reads").arg(library.durationReadCount()); });

    // It has to be the same library, whose cache is under test. The count staying at 7 also shows
    // that the broken file isn't tried again.
    refresh(library);
    check(library.listingCount() == 2 && library.durationReadCount() == 7,
           QStringLiteral("listed again: durations come from the cache"), [&] {
               return QStringLiteral("%1 listings, %2 reads").arg(library.listingCount()).arg(library.durationReadCount());
           });

    const QString zoom = QStringLiteral("2026-09-25 09.30 Zoom.m4a");
    // The old file goes first, so that the write below creates a new one under the same name. A
    // failure here throws, as the checks after it would otherwise judge the old file.
    if (::unlink(QFile::encodeName(folder + u'/' + zoom).constData()) != 0)
        throw FileError(FileError::Operation::write, folder + u'/' + zoom, errno);
    writeAudio(zoom, 2.5, 2, folder);
    refresh(library);
    const std::optional<Item> replaced = library.item(folder + u'/' + zoom);
    const std::optional<double> replacedDuration = replaced ? replaced->duration : std::nullopt;
    // 7 + 1 = 8: only the replaced file is read again, the other six still come from the cache.
    check(replacedDuration && std::abs(*replacedDuration - 2.5) < 0.05 && library.durationReadCount() == 8,
           QStringLiteral("a replaced file's duration is read again"), [&] {
               return (replacedDuration ? QString::asprintf("%.3f", *replacedDuration) : QStringLiteral("nil"))
                   + QStringLiteral(", %1 reads").arg(library.durationReadCount());
           });
}

// Takes a single library from a missing folder to an empty one, one with a recording, the suite's
// folder and a locked one. Each step starts from the state the previous one left, so their order
// matters.
void MainWindowListingChecks::checkFolderStates(const QString& folder)
{
    SelfTest::print(QStringLiteral("\nFolder states"));
    // Only a path at this point: the folder must not exist until it is made below, or the missing
    // state is never seen.
    const QString missing = root() + QStringLiteral("/Missing");
    QStringList reports;   // before the library, which may call its reporter until it goes
    RecordingLibrary library(missing, 0.5);
    check(library.status() == RecordingLibrary::Status::loading() && library.items().isEmpty(),
           QStringLiteral("nothing is listed before the first refresh"));

    refresh(library);
    check(library.status() == RecordingLibrary::Status::missingFolder() && library.items().isEmpty(),
           QStringLiteral("a missing folder"), [&] { return statusName(library.status()); });

    Files::makeFolder(missing);
    refresh(library);
    check(library.status() == RecordingLibrary::Status::ready() && library.items().isEmpty(),
           QStringLiteral("an empty folder"), [&] { return statusName(library.status()); });

    writeAudio(QStringLiteral("2026-09-27 09.00 FaceTime.m4a"), 0.3, 2, missing);
    refresh(library);
    check(titles(library.items()) == QStringList{QStringLiteral("FaceTime")},
           QStringLiteral("the folder once it has a recording"));

    // Checked before any refresh, so the FaceTime recording of the previous folder must be gone at
    // once and not linger under the new folder.
    library.setFolder(folder);
    check(library.status() == RecordingLibrary::Status::loading() && library.items().isEmpty(),
           QStringLiteral("another folder (the setting changed): its list starts empty"));
    refresh(library);
    // The durations group replaced a file without adding one, so the count is still seven. The
    // folder is compared in its standardized form, whatever form was passed in.
    check(library.items().size() == 7 && library.folder() == FilePaths::standardized(folder),
           QStringLiteral("then lists that folder"));

    const QString locked = root() + QStringLiteral("/Locked");
    Files::makeFolder(locked);
    writeAudio(QStringLiteral("2026-09-27 09.00 Zoom.m4a"), 0.3, 2, locked);
    // Given back on every way out, so that the suite's folder can be removed.
    const auto unlock = qScopeGuard([&locked] { ::chmod(QFile::encodeName(locked).constData(), 0755); });
    // Comes after the recording is written, since a folder of mode 0 would refuse a user's write,
    // and after the guard is set up, so that a throw from here on still restores the mode.
    setMode(locked, 0);
    const QString denied = QStringLiteral("a folder the app may not read");
    const QString reportedOnce = QStringLiteral("the problem is reported to the activity log once, not at every refresh");
    if (isRoot()) {
        // Root reads a folder of any mode: only a user's run can see it refused.
        SelfTest::print(QStringLiteral("  skipped: ") + denied + QStringLiteral(" (running as root)"));
        SelfTest::print(QStringLiteral("  skipped: ") + reportedOnce + QStringLiteral(" (running as root)"));
        return;
    }
    // Set only now, so that nothing from the earlier folders can add to the count. The reporter
    // holds a reference to the list, which therefore has to outlive the library.
    library.setReportProblem(
        [&reports](const QString& title, const QString& message) { reports.append(title + QStringLiteral(": ") + message); });
    library.setFolder(locked);
    refresh(library);
    check(library.status() == RecordingLibrary::Status::accessDenied() && library.items().isEmpty(), denied,
           [&] { return statusName(library.status()); });
    refresh(library);
    // After two refused refreshes exactly one report is expected: none would mean the problem went
    // unreported, two that it is repeated at each refresh.
    check(reports.size() == 1, reportedOnce, [&] { return CheckTexts::list(reports); });
}

} // namespace pm
