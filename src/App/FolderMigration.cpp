/*
 * Brings the program's folders from their former name to the current one at launch. A folder is
 * renamed in one move when the new name is free; when both exist, the old one's contents are
 * merged into the new one item by item, without replacing a file that is there. Application
 * support and logs go first, then the recordings, and only if the program has been used and no
 * recordings folder is set. What happens is gathered as report lines, logged after the moves. A
 * failed move doesn't end the run, and whatever stays under the former name is tried again by a
 * later run that gets to it.
 */
#include "App/FolderMigration.h"

#include "Activity/ActivityLog.h"
#include "Core/SettingsKeys.h"
#include "Foundation/FilePaths.h"
#include "Foundation/TranslationContext.h"
#include "Platform/DirectoryHandle.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"
#include "Platform/SingleInstance.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::FolderMigration {

namespace {

using Level = ActivityEntry::Level;

// The outcome of one merge, subfolders included: items that landed under another name, and source
// paths that stayed behind. A folder that can't be listed counts as one such path.
struct Merge {
    struct Kept {
        QString from;
        QString to;
    };
    QList<Kept> kept;
    QStringList notMoved;
};

constexpr TranslationContext translated{"FolderMigration"};

// Cleaning the path collapses doubled slashes: "/d/" and "a" give "/d/a". The prefix test for the
// remembered recording relies on this uniform shape.
QString child(const QString& folder, const QString& name)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

QString former(const QString& parent)
{
    return child(parent, QLatin1String(kFormerName));
}

QString current(const QString& parent)
{
    return child(parent, QLatin1String(kCurrentName));
}

// Links are not folders here: merging through one would empty a folder elsewhere.
bool isFolder(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Every name in the folder, hidden ones included, sorted; absent when it can't be listed.
std::optional<QStringList> names(const QString& folder)
{
    const DirectoryHandle directory(::opendir(QFile::encodeName(folder).constData()));
    if (!directory)
        return std::nullopt;
    // The names are collected in full before the caller moves anything, so the moves can't disturb
    // the reading of the directory.
    QStringList result;
    // readdir() returns null both at the end and on failure and sets errno only for the latter, so
    // it is cleared beforehand. A partial listing is discarded.
    errno = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            result.append(name);
    }
    const int error = errno;
    if (error != 0)
        return std::nullopt;
    std::sort(result.begin(), result.end());
    return result;
}

// Turns the exception into a result, so that one item that can't be moved doesn't end the merge of
// the others.
bool tryMove(const QString& from, const QString& to)
{
    try {
        Files::move(from, to);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

// Declared ahead because moveItem() and moveContents() call each other, once per level of
// subfolders.
void moveContents(const QString& source, const QString& destination, Merge& merge);

// Takes the first case that fits: a free target gets the item, two folders are merged, and a clash
// otherwise gives the item a new name. If both sides hold "a.txt", the old one arrives as "a
// 2.txt" and the one already there stays untouched.
void moveItem(const QString& item, const QString& target, Merge& merge)
{
    if (!Files::exists(target)) {
        if (!tryMove(item, target))
            merge.notMoved.append(item);
    } else if (isFolder(item) && isFolder(target)) {
        // Both sides must be real folders. A folder that meets a file or a link of the same name
        // is moved whole under a free name instead.
        moveContents(item, target, merge);
    } else if (QFileInfo(item).fileName() == QLatin1String(".DS_Store")) {
        // The Finder's view settings aren't worth a second copy: when the target has its own, the
        // old file is deleted. Without one there, it was moved like any other item above.
        if (::unlink(QFile::encodeName(item).constData()) != 0)
            merge.notMoved.append(item);
    } else {
        const QString free = freeURL(target);
        if (tryMove(item, free))
            merge.kept.append({item, free});
        else
            merge.notMoved.append(item);
    }
}

// Removes the source folder once it is empty, so a complete merge leaves no folder by the former
// name to be found at the next launch.
void moveContents(const QString& source, const QString& destination, Merge& merge)
{
    const std::optional<QStringList> items = names(source);
    if (!items) {
        merge.notMoved.append(source);
        return;
    }
    for (const QString& name : *items)
        moveItem(child(source, name), child(destination, name), merge);
    // Fails harmlessly while items stayed behind.
    ::rmdir(QFile::encodeName(source).constData());
}

ReportLine mergeLine(const Merge& merge, const QString& from, const QString& to)
{
    // A single item left behind makes the whole line a warning that lists the paths still in the
    // old place. Items that got another name are listed only when everything was moved.
    if (!merge.notMoved.isEmpty()) {
        QStringList paths;
        for (const QString& path : merge.notMoved)
            paths.append(Paths::abbreviatingHome(path));
        return {translated(QT_TRANSLATE_NOOP("FolderMigration", "Some files couldn't be moved from %1 to %2")).arg(from, to), Level::warning, paths.join('\n')};
    }
    ReportLine line{translated(QT_TRANSLATE_NOOP("FolderMigration", "Moved what %1 held to %2, the app's new name")).arg(from, to), Level::info, std::nullopt};
    if (!merge.kept.isEmpty()) {
        QStringList lines{translated(QT_TRANSLATE_NOOP("FolderMigration", "Kept under another name, as one by the same name was there:"))};
        for (const Merge::Kept& kept : merge.kept)
            lines.append(QFileInfo(kept.from).fileName() + QStringLiteral(" → ") + QFileInfo(kept.to).fileName());
        line.details = lines.join('\n');
    }
    return line;
}

// False means only that the direct rename failed and the folder is still whole under its former
// name. Nothing to rename counts as success, and so does a merge, even one that left items behind.
// `failureDetails` accompanies the failed rename alone.
bool rename(const QString& parent, QList<ReportLine>& report, const std::optional<QString>& failureDetails)
{
    const QString from = former(parent);
    const QString to = current(parent);
    if (!Files::exists(from))
        return true;
    if (Files::exists(to)) {
        Merge merge;
        moveContents(from, to, merge);
        report.append(mergeLine(merge, Paths::abbreviatingHome(from), Paths::abbreviatingHome(to)));
        return true;
    }
    try {
        Files::move(from, to);
    } catch (const FileError& error) {
        report.append({translated(QT_TRANSLATE_NOOP("FolderMigration", "Couldn't rename %1 to %2: %3"))
                           .arg(Paths::abbreviatingHome(from), QLatin1String(kCurrentName), error.localizedDescription()),
                       Level::warning, failureDetails});
        return false;
    }
    report.append({translated(QT_TRANSLATE_NOOP("FolderMigration", "Renamed %1 to %2, the app's new name")).arg(Paths::abbreviatingHome(from), QLatin1String(kCurrentName)),
                   Level::info, std::nullopt});
    return true;
}

// Looks under both names, because run() asks after it has tried to rename application support: the
// sessions are under the new name if that worked and under the former one if not.
bool hasBeenUsed(const QString& applicationSupport)
{
    const QString sessions = QStringLiteral("Sessions");
    return QFileInfo(child(current(applicationSupport), sessions)).isDir()
        || QFileInfo(child(former(applicationSupport), sessions)).isDir();
}

// The remembered recording follows its folder when it is there under the new name.
void followMainWindowRecording(const Locations& locations, const StoredPaths& paths)
{
    const QString key = QLatin1String(SettingsKeys::mainWindowRecording);
    const std::optional<QString> stored = paths.get(key);
    // The closing slash keeps out a sibling folder whose name merely begins with the former name.
    const QString prefix = former(locations.documents) + QLatin1Char('/');
    if (!stored || !stored->startsWith(prefix))
        return;
    // Starts one character early to keep the slash. If the former folder were "/d/Old" and the
    // current one "/d/New", the prefix has 7 characters, and "/d/Old/x" gives "/d/New" plus "/x".
    const QString moved = current(locations.documents) + stored->mid(prefix.size() - 1);
    // After a merge the recording may have another name or still be in the old folder; the stored
    // path then stays as it was.
    if (QFileInfo::exists(moved))
        paths.set(moved, key);
}

} // namespace

Locations Locations::user()
{
    // Drops the last path component. The logs lie one level deeper, in a folder inside the
    // product's own, so they need two steps: "/s/New/logs" leads to "/s".
    const auto parentOf = [](const QString& path) { return QFileInfo(path).absolutePath(); };
    // Paths give the product's folders; the migration works one level up.
    return {parentOf(Paths::defaultRecordingsFolder()), parentOf(parentOf(Paths::logs())),
            parentOf(Paths::applicationSupport())};
}

StoredPaths StoredPaths::userDefaults()
{
    return {[](const QString& key) { return UserDefaults::standard().string(key); },
            [](const std::optional<QString>& value, const QString& key) {
                // Setting no value removes the key, so a later get() finds it absent.
                if (value)
                    UserDefaults::standard().setString(key, *value);
                else
                    UserDefaults::standard().remove(key);
            }};
}

StoredPaths StoredPaths::inMemory()
{
    // Both functions share ownership of one table: what one sets the other reads, and it lives
    // until the last copy of either is gone.
    auto values = std::make_shared<QHash<QString, QString>>();
    return {[values](const QString& key) -> std::optional<QString> {
                const auto it = values->constFind(key);
                return it == values->cend() ? std::nullopt : std::optional(*it);
            },
            [values](const std::optional<QString>& value, const QString& key) {
                if (value)
                    values->insert(key, *value);
                else
                    values->remove(key);
            }};
}

void runAtLaunch()
{
    runAtLaunch(Locations::user(), StoredPaths::userDefaults(), SingleInstance::shared(),
                ActivityLog::function(ActivityEntry::Category::app));
}

void runAtLaunch(const Locations& locations, const StoredPaths& paths, SingleInstance& instance,
                 const ActivityLogFunction& log)
{
    // The other copy may be using these folders, so nothing is moved beneath it. The warning
    // appears only if there is something to rename.
    if (instance.anotherCopyRuns()) {
        if (needsMigration(locations))
            log(Level::warning, translated(QT_TRANSLATE_NOOP("FolderMigration", "Folders not renamed: another copy of the app is running")),
                translated(QT_TRANSLATE_NOOP("FolderMigration", "They're renamed at the next launch once it's quit.")));
        return;
    }
    // Logged only once every move is done, so the log's files are in their new folder.
    const QList<ReportLine> report = run(locations, paths);
    for (const ReportLine& line : report)
        log(line.level, line.message, line.details);
}

// The order matters: application support is renamed before hasBeenUsed() looks for the sessions.
// The results of the first two renames aren't needed, as their report lines say enough and neither
// depends on the other.
QList<ReportLine> run(const Locations& locations, const StoredPaths& paths)
{
    QList<ReportLine> report;
    rename(locations.applicationSupport, report, std::nullopt);
    rename(locations.logs, report, std::nullopt);
    // A recordings folder that is set stays where it is. Without any sessions, a documents folder
    // by the former name is left alone too.
    if (!hasBeenUsed(locations.applicationSupport) || paths.get(QLatin1String(SettingsKeys::outputFolder)))
        return report;
    const bool moved = rename(locations.documents, report,
                              translated(QT_TRANSLATE_NOOP("FolderMigration", "The recordings stay there: Settings shows it as the recordings folder.")));
    // When the rename fails, the former folder becomes the recordings setting, so the recordings
    // stay in reach. Later runs then find that setting and return above without trying again.
    if (moved)
        followMainWindowRecording(locations, paths);
    else
        paths.set(former(locations.documents), QLatin1String(SettingsKeys::outputFolder));
    return report;
}

// Considers application support and logs alone; a recordings folder under the former name doesn't
// count, as run() may rightly leave it there.
bool needsMigration(const Locations& locations)
{
    return Files::exists(former(locations.applicationSupport)) || Files::exists(former(locations.logs));
}

// Numbers from 2 upwards until a name is free, placing the number before the extension: for
// "/d/a.txt" it tries "/d/a 2.txt", then "/d/a 3.txt". The given name itself isn't tested.
QString freeURL(const QString& like)
{
    const QString folder = QFileInfo(like).path();
    const QString stem = FilePaths::nameWithoutExtension(like);
    const QString extension = FilePaths::extension(like);
    for (int number = 2;; ++number) {
        const QString candidate =
            child(folder, FilePaths::appendingExtension(stem + QLatin1Char(' ') + QString::number(number), extension));
        if (!Files::exists(candidate))
            return candidate;
    }
}

} // namespace pm::FolderMigration
