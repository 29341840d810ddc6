// "Folder watcher" and "Live updates": the watcher's quiet delay and what it reports, and a
// watching library following new files, changed and deleted transcripts, a deleted and
// recreated folder, the change notification and the end of watching.

#include "SelfTests/MainWindow/MainWindowWatcherChecks.h"

#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Foundation/FilePaths.h"
#include "Library/FolderWatcher.h"
#include "Library/RecordingLibrary.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "SelfTests/Frame/SelfTestOutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>

namespace pm {

namespace {

QString changesText(qsizetype count)
{
    return QStringLiteral("%1 changes").arg(count);
}

void postRecordingsChanged()
{
    NotificationCenter::defaultCenter().post(QLatin1String(Notifications::recordingsDidChange));
}

void renameFile(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileError(FileError::Operation::move, from, errno);
}

void removeFolder(const QString& folder)
{
    if (!Files::removeTree(folder))
        throw FileError(FileError::Operation::write, folder, errno);
}

void removeFile(const QString& path)
{
    if (!QFile::exists(path) || !QFile::remove(path))
        throw FileError(FileError::Operation::write, path, ENOENT);
}

} // namespace

void MainWindowWatcherChecks::checkWatcher()
{
    SelfTest::print(QStringLiteral("\nFolder watcher"));
    const QString folder = root() + QStringLiteral("/Watched");
    Files::makeFolder(folder);

    // Milliseconds on one clock: when each report came, and when the last file was written.
    QElapsedTimer clock;
    clock.start();
    QList<qint64> reports;
    auto watcher = FolderWatcher::make(folder, 0.5, [&] { reports.append(clock.elapsed()); });
    if (!watcher) {
        fail(QStringLiteral("watching a folder"));
        return;
    }
    const auto cancel = qScopeGuard([&watcher] { watcher->cancel(); });

    qint64 lastWrite = 0;
    for (int n = 1; n <= 5; ++n) {
        writeText(QStringLiteral("file %1.txt").arg(n), QString::number(n), folder);
        lastWrite = clock.elapsed();
        wait(0.08);
    }
    waitUntil(3, [&] { return !reports.isEmpty(); });
    wait(0.7);
    check(reports.size() == 1, QStringLiteral("5 files added 80 ms apart: one change"),
           [&] { return changesText(reports.size()); });
    const double quiet = reports.isEmpty() ? 0 : double(reports.first() - lastWrite) / 1000;
    check(quiet >= 0.48, QStringLiteral("reported once the folder was quiet for 0.5 s"),
           [&] { return QString::asprintf("after %.2f s", quiet); });

    renameFile(folder + QStringLiteral("/file 1.txt"), folder + QStringLiteral("/renamed.txt"));
    waitUntil(3, [&] { return reports.size() >= 2; });
    check(reports.size() == 2, QStringLiteral("a file renamed in the folder"), [&] { return changesText(reports.size()); });

    writeText(QStringLiteral("renamed.txt"), QStringLiteral("changed"), folder);
    waitUntil(3, [&] { return reports.size() >= 3; });
    check(reports.size() == 3, QStringLiteral("a file replaced atomically, as transcripts are saved"),
           [&] { return changesText(reports.size()); });

    removeFolder(folder);
    waitUntil(3, [&] { return reports.size() >= 4; });
    check(reports.size() == 4 && watcher->isStale(), QStringLiteral("the folder deleted: reported, and the watcher is stale"));

    check(!FolderWatcher::make(folder, 0.5, [] {}), QStringLiteral("a missing folder can't be watched"));
}

void MainWindowWatcherChecks::checkLiveUpdates()
{
    SelfTest::print(QStringLiteral("\nLive updates"));
    const QString folder = root() + QStringLiteral("/Live");
    Files::makeFolder(folder);
    writeAudio(QStringLiteral("2026-09-27 09.00 Zoom.m4a"), 0.3, 2, folder);
    RecordingLibrary library(folder, 0.2);
    const auto stop = qScopeGuard([&library] { library.stopWatching(); });
    library.startWatching();

    const QString faceTime = FilePaths::standardized(folder + QStringLiteral("/2026-09-27 10.00 FaceTime.m4a"));
    const QString faceTimeTranscript = FilePaths::replacingExtension(faceTime, u"txt");
    const auto settled = [&library] {
        return library.status() == RecordingLibrary::Status::ready() && !library.isRefreshing();
    };
    const auto transcriptDate = [&]() -> std::optional<QDateTime> {
        const std::optional<RecordingLibrary::Item> item = library.item(faceTime);
        return item ? item->transcriptModified : std::nullopt;
    };

    waitUntil(5, settled);
    check(library.items().size() == 1, QStringLiteral("watching lists the folder"));

    const int listedBefore = library.listingCount();
    writeAudio(QStringLiteral("2026-09-27 10.00 FaceTime.m4a"), 0.4, 2, folder);
    writeText(QStringLiteral("2026-09-27 10.00 FaceTime.txt"), transcript(), folder);
    const bool shown = waitUntil(5, [&] { return transcriptDate() && !library.isRefreshing(); });
    check(shown && !library.items().isEmpty() && library.items().first().url == faceTime,
           QStringLiteral("a recording and its transcript saved in the folder show up on their own, first"));
    check(library.listingCount() - listedBefore < 3, QStringLiteral("changes close together are listed together"),
           [&] { return QStringLiteral("%1 listings").arg(library.listingCount() - listedBefore); });

    const std::optional<RecordingLibrary::Item> added = library.item(faceTime);
    check(added && added->duration, QStringLiteral("the new recording's duration is read"));

    const int listedBeforeNotice = library.listingCount();
    postRecordingsChanged();
    check(waitUntil(3, [&] { return library.listingCount() > listedBeforeNotice; }),
           QStringLiteral(".recordingsDidChange lists the folder again"));

    const std::optional<QDateTime> firstSaved = transcriptDate();
    wait(0.05);
    QString renamed = transcript();
    renamed.replace(QStringLiteral("Speaker 2"), QStringLiteral("Ana"));
    writeText(QStringLiteral("2026-09-27 10.00 FaceTime.txt"), renamed, folder);
    check(waitUntil(3, [&] { return transcriptDate() != firstSaved; }),
           QStringLiteral("a transcript saved again (speakers renamed) gets a new modification date, to reload it"));

    removeFile(faceTimeTranscript);
    check(waitUntil(3, [&] { return library.item(faceTime) && !transcriptDate(); }), QStringLiteral("a deleted transcript"));

    removeFolder(folder);
    check(waitUntil(3, [&] {
               return library.status() == RecordingLibrary::Status::missingFolder() && library.items().isEmpty();
           }),
           QStringLiteral("the folder deleted"));

    Files::makeFolder(folder);
    library.refresh();
    waitUntil(3, settled);
    writeAudio(QStringLiteral("2026-09-27 11.00 Slack.m4a"), 0.3, 2, folder);
    waitUntil(3, [&] { return library.items().size() == 1; });
    check(library.items().size() == 1, QStringLiteral("created again: watched again"));

    library.stopWatching();
    const int listedWhenStopped = library.listingCount();
    writeAudio(QStringLiteral("2026-09-27 12.00 Teams.m4a"), 0.3, 2, folder);
    postRecordingsChanged();
    wait(0.6);
    check(library.listingCount() == listedWhenStopped,
           QStringLiteral("not watching (window closed): changes aren't followed"));
}

} // namespace pm
