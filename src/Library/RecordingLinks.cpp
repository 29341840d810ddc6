#include "Library/RecordingLinks.h"

#include "Foundation/FilePaths.h"
#include "Foundation/NameOrder.h"
#include "Library/SharedFiles.h"
#include "Recording/RecordingName.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/FolderListing.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace pm {

namespace {

using Role = RecordingIdentity::Role;

// The companion's file name beside a recording named `base`; absent for a role that has
// none or a name that could leave the folder.
std::optional<QString> targetName(const QString& base, const Role& role)
{
    switch (role.kind) {
    case Role::Case::recording: return std::nullopt;
    case Role::Case::transcript: return base + QStringLiteral(".txt");
    case Role::Case::track:
        return base + QStringLiteral(" - ") + RecordingLibrary::NameParser::trackWord(role.track) + QStringLiteral(".m4a");
    case Role::Case::edit:
    case Role::Case::analysis:
        if (!Role::isSafeName(role.name) || role.name.isEmpty())
            return std::nullopt;
        return base + QStringLiteral(" - ") + role.name
            + (role.kind == Role::Case::edit ? QStringLiteral(".txt") : QStringLiteral(".md"));
    }
    return std::nullopt;
}

// The identified files among those read: the entries to plan the moves from.
QList<RecordingLinks::Entry> identifiedFiles(const QString& folder, RecordingLinks::Reads& reads)
{
    static const QSet<QString> kExtensions{QStringLiteral("m4a"), QStringLiteral("txt"), QStringLiteral("md")};
    QList<RecordingLinks::Entry> entries;
    const FolderListing listing = FolderListing::list(folder);
    for (const FolderListing::Entry& entry : listing.entries) {
        if (entry.type != FolderListing::Type::regular)
            continue;
        const QString path = FilePaths::standardized(folder + QLatin1Char('/') + entry.name);
        // Every name is kept with its file, for the names that share one; only those of the
        // recordings' files are read.
        if (!kExtensions.contains(FilePaths::extension(entry.name).toLower())) {
            reads.insert(path, {std::nullopt, entry.created, entry.file});
            continue;
        }
        const std::optional<RecordingIdentity> identity = RecordingIdentity::read(path);
        reads.insert(path, {identity, entry.created, entry.file});
        if (identity)
            entries.append({path, *identity});
    }
    const SharedFiles shared = SharedFiles::of(reads);
    for (RecordingLinks::Entry& entry : entries)
        entry.sharesItsFile = shared.isShared(entry.url);
    return entries;
}

} // namespace

QList<RecordingFiles::Move> RecordingLinks::plan(const QList<Entry>& entries, const std::function<bool(const QString&)>& exists)
{
    QList<QUuid> order;
    QHash<QUuid, QList<Entry>> groups;
    for (const Entry& entry : entries) {
        if (!groups.contains(entry.identity.id))
            order.append(entry.identity.id);
        groups[entry.identity.id].append(entry);
    }
    QSet<QString> claimed;
    QList<RecordingFiles::Move> moves;
    for (const QUuid& id : order) {
        const QList<Entry>& group = groups[id];
        const auto isRecording = [](const Entry& entry) { return entry.identity.role.kind == Role::Case::recording; };
        if (std::count_if(group.begin(), group.end(), isRecording) != 1)
            continue;
        const Entry& recording = *std::find_if(group.begin(), group.end(), isRecording);
        const QString folder = QFileInfo(recording.url).absolutePath();
        const QString base = FilePaths::nameWithoutExtension(recording.url);
        for (const Entry& entry : group) {
            const std::optional<QString> name = targetName(base, entry.identity.role);
            if (!name)
                continue;
            const QString target = FilePaths::standardized(folder + QLatin1Char('/') + *name);
            // A name that would resolve elsewhere never moves anything out of the folder.
            if (QFileInfo(target).absolutePath() != folder || QFileInfo(entry.url).absolutePath() != folder)
                continue;
            // A name of a file seen twice is left where it is: the other name is the same file.
            if (entry.sharesItsFile || target == entry.url || claimed.contains(target) || exists(target))
                continue;
            claimed.insert(target);
            moves.append({entry.url, target});
        }
    }
    std::stable_sort(moves.begin(), moves.end(),
                     [](const RecordingFiles::Move& a, const RecordingFiles::Move& b) { return NameOrder::codePointsBefore(a.from, b.from); });
    return moves;
}

QList<RecordingFiles::Move> RecordingLinks::relink(const QString& folder, Reads& reads)
{
    QList<RecordingFiles::Move> done;
    const QList<RecordingFiles::Move> moves = plan(identifiedFiles(FilePaths::standardized(folder), reads), &Files::exists);
    for (const RecordingFiles::Move& move : moves) {
        try {
            Files::move(move.from, move.to);
            // The attributes and dates go with the file.
            reads.insert(move.to, reads.take(move.from));
            done.append(move);
        } catch (const FileError&) {
            // Someone took the name meanwhile, or the file went away: the next pass tries again.
        }
    }
    return done;
}

} // namespace pm
