/*
 * Turns the renames the watcher saw into moves of companion files. follow() joins chained renames,
 * checks each result against what is on disk, then lists the folder and asks companionName() for
 * each entry's new name and belongsElsewhere() for a veto before moving it. The folder is listed
 * again for each rename, because the moves made for an earlier one change its entries.
 */
#include "Library/WatchedRenames.h"

#include "Foundation/AppError.h"
#include "Foundation/FilePaths.h"
#include "Platform/Files.h"
#include "Platform/NameSpellings.h"
#include "Recording/RecordingCompanions.h"
#include "Recording/RecordingIdentity.h"
#include "Recording/RecordingName.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace pm::WatchedRenames {

namespace {

bool isAudio(const QString& name)
{
    return FilePaths::extension(name).compare(QLatin1String("m4a"), Qt::CaseInsensitive) == 0;
}

bool isCompanionFile(const QString& name)
{
    const QString extension = FilePaths::extension(name).toLower();
    return extension == QLatin1String("m4a") || extension == QLatin1String("txt") || extension == QLatin1String("md");
}

// A recording's main file: audio, not hidden, not named like a kept track.
bool isRecording(const QString& name)
{
    return isAudio(name) && !name.startsWith(u'.') && !RecordingName::track(FilePaths::nameWithoutExtension(name));
}

// "a → b" then "b → c" is "a → c".
QList<FolderWatcher::Rename> chained(const QList<FolderWatcher::Rename>& renames)
{
    QList<FolderWatcher::Rename> net;
    for (const FolderWatcher::Rename& rename : renames) {
        // With a → b already in the list, b → c finds it by its `to` and makes it a → c. A further
        // c → a leaves a → a, which follow() skips as no rename.
        const auto earlier = std::find_if(net.begin(), net.end(), [&](const auto& seen) { return seen.to == rename.from; });
        if (earlier != net.end())
            earlier->to = rename.to;
        else
            net.append(rename);
    }
    return net;
}

// The companion's new name under the new base name; empty when it isn't one of the old base name's.
QString companionName(const QString& entry, const QString& oldBase, const QString& newBase, const QSet<QString>& recordings)
{
    if (!isCompanionFile(entry))
        return {};
    if (entry == oldBase + QStringLiteral(".txt"))
        return newBase + QStringLiteral(".txt");
    const QString stem = FilePaths::nameWithoutExtension(entry);
    // The prefix alone doesn't settle it, since the old base name can also begin the name of
    // another recording whose companions would match too. The old base name is passed beside
    // `recordings` because its main file has normally left the folder.
    if (!stem.startsWith(oldBase + RecordingCompanions::kSeparator)
        || RecordingCompanions::owner(stem, recordings, oldBase) != oldBase)
        return {};
    // Whatever follows the old base name is kept as it was, separator and extension included: with
    // an old base of five characters, the sixth and on.
    return newBase + entry.mid(oldBase.size());
}

// A companion that names another recording by its identity stays where it is.
bool belongsElsewhere(const QString& companion, const std::optional<RecordingIdentity>& recording)
{
    const std::optional<RecordingIdentity> own = RecordingIdentity::read(companion);
    // A companion without an identity follows by name. One that has an identity stays when the
    // recording has none to compare it with.
    return own && (!recording || own->id != recording->id);
}

} // namespace

QList<RecordingFiles::Move> follow(const QString& folder, const QList<FolderWatcher::Rename>& renames)
{
    QList<RecordingFiles::Move> done;
    const QDir dir(folder);
    for (const FolderWatcher::Rename& rename : chained(renames)) {
        if (!isRecording(rename.from) || !isRecording(rename.to) || rename.from == rename.to)
            continue;
        const QString oldMain = dir.filePath(rename.from);
        const QString newMain = dir.filePath(rename.to);
        // Both names may exist when they are two spellings of one file, so the old name still
        // being there rules the rename out just when it is a different file.
        if (!Files::exists(newMain) || (Files::exists(oldMain) && !NameSpellings::isOtherSpelling(newMain, oldMain)))
            continue;
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        QSet<QString> recordings;
        for (const QString& entry : entries) {
            if (isRecording(entry))
                recordings.insert(FilePaths::nameWithoutExtension(entry));
        }
        const QString oldBase = FilePaths::nameWithoutExtension(rename.from);
        const QString newBase = FilePaths::nameWithoutExtension(rename.to);
        const std::optional<RecordingIdentity> identity = RecordingIdentity::read(newMain);
        for (const QString& entry : entries) {
            const QString target = companionName(entry, oldBase, newBase, recordings);
            const RecordingFiles::Move move{dir.filePath(entry), dir.filePath(target)};
            // The empty target is tested first, which spares reading the identity of files that
            // aren't companions and keeps a move to the bare folder path from being tried.
            if (target.isEmpty() || belongsElsewhere(move.from, identity))
                continue;
            try {
                Files::move(move.from, move.to);
                done.append(move);
            } catch (const AppError&) {
                // A name taken, or a file gone meanwhile: the companion keeps its name.
            }
        }
    }
    return done;
}

} // namespace pm::WatchedRenames
