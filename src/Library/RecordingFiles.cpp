/*
 * Plans the renaming of a recording together with its tracks, edits and analyses, and changes
 * nothing on disk. renaming() works out the new base name, checks it, builds the renamed item and
 * pairs old paths with new ones; the first problem found is thrown as a NameProblem. Whoever
 * carries out the moves must keep their order, since a target may be a name that an earlier move
 * frees. The check for taken names holds only for the moment of planning.
 */
#include "Library/RecordingFiles.h"

#include "Foundation/FilePaths.h"
#include "Recording/RecordingName.h"
#include "Platform/Files.h"
#include "Platform/NameSpellings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace pm {

namespace {

QString numbered(int index)
{
    // The first file has no number and the second is " 2": index 0 gives "", 1 gives " 2", 2 gives
    // " 3".
    return index == 0 ? QString() : QLatin1Char(' ') + QString::number(index + 1);
}

RecordingLibrary::Item renamedItem(const RecordingLibrary::Item& item, const QString& title, const QString& base)
{
    const QString folder = QFileInfo(item.url).path() + u'/';
    const auto inFolder = [&](const QString& baseName, const QString& oldPath) {
        // Only the base name changes; each file keeps the extension it had.
        return FilePaths::standardized(FilePaths::appendingExtension(folder + baseName, FilePaths::extension(oldPath)));
    };
    // Starts from a copy, so everything but the title and the paths carries over.
    RecordingLibrary::Item renamed = item;
    renamed.url = inFolder(base, item.url);
    renamed.title = title;
    QHash<RecordedTrack::Kind, int> perKind;
    for (RecordingLibrary::Track& track : renamed.tracks) {
        const QString word = RecordingLibrary::NameParser::trackWord(track.kind);
        // Numbers count per kind and by position in the list, not from the old name. Two tracks
        // whose word is "Microphone", under the base "Talk", become "Talk - Microphone" and "Talk
        // - Microphone 2".
        track.url = inFolder(base + QLatin1String(" - ") + word + numbered(perKind[track.kind]++), track.url);
    }
    for (RecordingLibrary::NamedFile& edit : renamed.edits)
        edit.url = inFolder(base + QLatin1String(" - ") + edit.name, edit.url);
    for (RecordingLibrary::NamedFile& analysis : renamed.analyses)
        analysis.url = inFolder(base + QLatin1String(" - ") + analysis.name, analysis.url);
    return renamed;
}

bool isFileNamePart(const QString& text)
{
    return !text.contains(u'/') && !text.contains(QChar(0));
}

// A companion's name could hold "/" or NUL when it didn't come from a listing: no planned
// move may leave the folder, be redirected by "..", or be cut short by the file system.
bool companionNamesAreSafe(const RecordingLibrary::Item& item)
{
    const auto safe = [](const RecordingLibrary::NamedFile& file) { return isFileNamePart(file.name); };
    return std::all_of(item.edits.begin(), item.edits.end(), safe)
        && std::all_of(item.analyses.begin(), item.analyses.end(), safe);
}

bool staysInFolder(const RecordingFiles::Move& move, const QString& folder)
{
    // The folders are compared as text, so the given folder must be spelt as the planned paths
    // spell it.
    return QFileInfo(move.to).path() == folder && isFileNamePart(FilePaths::name(move.to).toString());
}

// A target that exists is taken unless it is the entry being moved (a change of letter case on
// a drive that folds case, whatever inode numbers it gives) or a file that an earlier move of
// the plan takes away. Another name of the same file (a hard link) is taken.
void checkTaken(const QList<RecordingFiles::Move>& moves)
{
    QSet<QString> vacated;
    for (const RecordingFiles::Move& move : moves) {
        if (Files::exists(move.to) && !NameSpellings::isOtherSpelling(move.from, move.to) && !vacated.contains(move.to))
            throw RecordingFiles::NameProblem(RecordingFiles::NameProblem::Case::taken, FilePaths::name(move.to).toString());
        // Added after the check, so only earlier moves count. With b to c planned before a to b,
        // the existing b is no obstacle; in the reverse order it is taken.
        vacated.insert(move.from);
    }
}

} // namespace

QString RecordingFiles::NameProblem::localizedDescription() const
{
    switch (m_kind) {
    case Case::taken:
        //: %@ = the file's name
        return QCoreApplication::translate("RecordingFiles", "“%1” is already in the recordings folder.")
            .arg(m_fileName);
    case Case::empty:
        return QCoreApplication::translate("RecordingFiles", "Enter a name.");
    case Case::separator:
        return QCoreApplication::translate("RecordingFiles", "A name can't contain “/” or “:”.");
    case Case::hidden:
        return QCoreApplication::translate("RecordingFiles", "A name can't start with a period.");
    case Case::trackName:
        //: The two quoted endings are file-name suffixes, in English whatever the language
        return QCoreApplication::translate("RecordingFiles",
                                           "A name can't end with “ - Microphone” or “ - System Audio”: "
                                           "separate tracks are named that way.");
    case Case::tooLong:
        return QCoreApplication::translate("RecordingFiles", "That name is too long.");
    }
    return {};
}

const char* RecordingFiles::NameProblem::caseName() const
{
    switch (m_kind) {
    case Case::taken: return "taken";
    case Case::empty: return "empty";
    case Case::separator: return "separator";
    case Case::hidden: return "hidden";
    case Case::trackName: return "trackName";
    case Case::tooLong: return "tooLong";
    }
    Q_UNREACHABLE();
}

std::optional<RecordingLibrary::Item> RecordingFiles::item(const QString& url)
{
    const QString path = FilePaths::standardized(url);
    // The whole folder is listed because companions are found by their names beside the recording.
    // Only an item's main path is compared below, not those of its tracks, edits or analyses.
    const RecordingLibrary::Listing listing = RecordingLibrary::list(QFileInfo(path).path());
    for (const RecordingLibrary::Item& item : listing.items) {
        if (item.url == path)
            return item;
    }
    return std::nullopt;
}

QString RecordingFiles::name(const RecordingLibrary::Item& item, const QString& retitled)
{
    const QString base = item.baseName();
    if (base == item.title)
        return retitled;
    // A prefix in front of the title is kept: base "Monday Standup" with title "Standup", retitled
    // "Retro", becomes "Monday Retro". If the title isn't at the end, no prefix can be told apart
    // and the whole base is replaced.
    if (base.endsWith(item.title))
        return base.chopped(item.title.size()) + retitled;
    return retitled;
}

std::optional<RecordingFiles::NameProblem> RecordingFiles::problem(const QString& title, const QString& name)
{
    // Emptiness is judged on the title, because a kept prefix would make the full name look filled
    // in.
    if (title.isEmpty())
        return NameProblem(NameProblem::Case::empty);
    // NUL would cut the name short at the file system.
    if (title.contains(u'/') || title.contains(u':') || title.contains(QChar(0)))
        return NameProblem(NameProblem::Case::separator);
    // From here the full name counts, not the title: ".x" is allowed as a title when a prefix
    // stands before it.
    if (name.startsWith(u'.'))
        return NameProblem(NameProblem::Case::hidden);
    // Such a recording would be read as a separate track of another one.
    if (RecordingLibrary::NameParser::track(name))
        return NameProblem(NameProblem::Case::trackName);
    return std::nullopt;
}

RecordingFiles::Renaming RecordingFiles::renaming(const RecordingLibrary::Item& item, const QString& title)
{
    // A title of nothing but spaces becomes empty here and is refused by problem().
    const QString trimmed = title.trimmed();
    const QString base = name(item, trimmed);
    if (auto found = problem(trimmed, base))
        throw *found;

    // Has to come before renamedItem(), which puts these names into paths.
    if (!companionNamesAreSafe(item))
        throw NameProblem(NameProblem::Case::separator);
    Renaming plan{{}, renamedItem(item, trimmed, base)};
    const QStringList before = item.allFiles();
    const QStringList after = plan.renamed.allFiles();
    // Pairing by index relies on allFiles() listing both items in the same order; the renamed one
    // is a copy with equally many tracks, edits and analyses.
    for (qsizetype i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i])
            plan.moves.append({before[i], after[i]});
    }
    // An unchanged name is no error: the plan comes back without moves, and the checks below are
    // skipped.
    if (plan.moves.isEmpty())
        return plan;

    const QString folder = QFileInfo(item.url).path();
    for (const Move& move : plan.moves) {
        if (!staysInFolder(move, folder))
            throw NameProblem(NameProblem::Case::separator);
        // The limit counts UTF-8 bytes, not characters, so "é" takes two. Each target is measured
        // with its suffix and extension: a track's name can be too long where the recording's own
        // still fits.
        if (FilePaths::name(move.to).toUtf8().size() > kMaximumFileNameBytes)
            throw NameProblem(NameProblem::Case::tooLong);
    }
    // Runs on the complete plan, since whether a target is free depends on the moves before it.
    checkTaken(plan.moves);
    return plan;
}

} // namespace pm
