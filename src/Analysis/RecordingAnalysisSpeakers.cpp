/*
 * Puts speakers' names in place of their labels in a recording's answers and edited transcripts,
 * and finds those files. applySpeakerNames() gathers both sets through companions(), rewrites the
 * files whose text changes, and returns what it changed along with what it had to skip. Edited
 * copies go through the transcript parser, while Markdown answers get a plain text search for
 * whole labels.
 */
#include "Analysis/RecordingAnalysis.h"

#include "Foundation/FilePaths.h"
#include "Foundation/Graphemes.h"
#include "Foundation/NameOrder.h"
#include "Platform/FileError.h"
#include "Platform/FolderListing.h"
#include "Platform/TextFiles.h"
#include "Recording/RecordingCompanions.h"
#include "Transcription/Transcript.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace pm {

namespace {

// Neither preceded nor followed by a letter, mark, digit or connector.
const QString kBefore = QStringLiteral("(?<![\\p{L}\\p{M}\\p{N}\\p{Pc}])(");
// The parenthesis opened in kBefore closes here, so the joined labels form capture group 1. For
// the label "Speaker 1", the text "Speaker 12" does not match, because a digit follows.
const QString kAfter = QStringLiteral(")(?![\\p{L}\\p{M}\\p{N}\\p{Pc}])");

enum class Kind { answer, editedCopy };

// The recording's files of one kind, by the rule of the library: a file belongs to the
// longest recording base name that begins its name, and a ".txt" named exactly after a
// recording is that recording's transcript.
QStringList companions(const QString& audio, Kind kind)
{
    const QString folder = QFileInfo(audio).path();
    const FolderListing listing = FolderListing::list(folder);
    // A folder that can't be listed looks the same to callers as one without companions: nothing
    // is renamed and nothing is reported as skipped.
    if (listing.outcome != FolderListing::Outcome::listed)
        return {};
    // Ownership is decided against all the recordings in the folder, so their base names are
    // gathered in a first pass, before any file is judged.
    QSet<QString> recordings;
    for (const FolderListing::Entry& entry : listing.entries) {
        if (entry.type == FolderListing::Type::regular && FilePaths::extension(entry.name).toLower() == u"m4a")
            recordings.insert(FilePaths::nameWithoutExtension(entry.name));
    }
    const QString baseName = FilePaths::nameWithoutExtension(audio);
    const QLatin1StringView wanted = kind == Kind::answer ? QLatin1StringView("md") : QLatin1StringView("txt");
    QStringList names;
    for (const FolderListing::Entry& entry : listing.entries) {
        const QString name = FilePaths::nameWithoutExtension(entry.name);
        if (entry.type != FolderListing::Type::regular || FilePaths::extension(entry.name).toLower() != wanted)
            continue;
        // With "Talk.m4a" in the folder, "Talk.txt" is left out here, whichever recording was
        // asked for.
        if (kind == Kind::editedCopy && recordings.contains(name))
            continue;
        if (RecordingCompanions::owner(name, recordings, baseName) == baseName)
            names.append(entry.name);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return NameOrder::compare(a, b) < 0; });
    QStringList paths;
    for (const QString& name : names)
        paths.append(QDir(folder).filePath(name));
    return paths;
}

// The labels worth looking for, longest first.
QStringList labelsToReplace(const QMap<QString, QString>& names)
{
    QStringList labels;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // An empty label would become an alternative that matches between characters and insert
        // its name there. A label mapped to itself would change nothing.
        if (!it.key().isEmpty() && it.value() != it.key())
            labels.append(it.key());
    }
    // The expression takes the first alternative that fits, so longer labels must come first. With
    // "Ann" ahead of "Ann Lee", the text "Ann Lee" would match as "Ann" and keep its " Lee".
    std::stable_sort(labels.begin(), labels.end(),
                     [](const QString& a, const QString& b) { return Graphemes::count(a) > Graphemes::count(b); });
    return labels;
}

} // namespace

// Replaces in one pass over the original text, so an inserted name is never searched again. That
// lets names be swapped: with A to B and B to A, "A and B" becomes "B and A".
QString RecordingAnalysis::replacingSpeakerNames(const QMap<QString, QString>& names, const QString& text)
{
    QStringList labels = labelsToReplace(names);
    if (labels.isEmpty())
        return text;
    // Labels are free text, so characters such as "(" or "." must be escaped to match literally.
    for (QString& label : labels)
        label = QRegularExpression::escape(label);
    const QRegularExpression expression(kBefore + labels.join(u'|') + kAfter,
                                        QRegularExpression::UseUnicodePropertiesOption);
    if (!expression.isValid())
        return text;
    QString result;
    // The end, in the original text, of the last label replaced. For "Hi A!" with A to Bob, "Hi "
    // is copied, then "Bob", this becomes 4, and the tail "!" is added after the loop.
    qsizetype copied = 0;
    for (QRegularExpressionMatchIterator matches = expression.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        const auto name = names.constFind(match.captured(1));
        if (name == names.cend())
            continue;
        result += QStringView(text).sliced(copied, match.capturedStart(1) - copied);
        result += *name;
        copied = match.capturedEnd(1);
    }
    result += QStringView(text).sliced(copied);
    return result;
}

QString RecordingAnalysis::renamingSpeakers(const QMap<QString, QString>& names, const QString& copy)
{
    Transcript transcript = Transcript::parse(copy).renamingSpeakers(names);
    // Edit notes in the header get the names by text search, using the cleaned form. A name that
    // cleans to nothing is left out, so its label stays in the note.
    QMap<QString, QString> cleaned;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString name = Transcript::cleanSpeakerName(it.value());
        if (!name.isEmpty())
            cleaned.insert(it.key(), name);
    }
    for (QString& line : transcript.header) {
        if (line.startsWith(Transcript::editNotePrefix))
            line = replacingSpeakerNames(cleaned, line);
    }
    return transcript.render();
}

RecordingAnalysis::SpeakerNamesApplied RecordingAnalysis::applySpeakerNames(const QMap<QString, QString>& names,
                                                                           const QString& forAudio)
{
    SpeakerNamesApplied applied;
    // Each file stands alone: a FileError puts it in the skipped list and the loop goes on,
    // leaving earlier rewrites in place. Other exceptions are not caught here.
    const auto apply = [&](const QStringList& paths, const std::function<QString(const QString&)>& rename) {
        for (const QString& path : paths) {
            try {
                const QString before = TextFiles::readUTF8OrThrow(path);
                const QString after = rename(before);
                if (after == before)
                    continue;
                FileRevision::write(after, path);
                // Reached only when the write did not throw, so a revision stands for a file that
                // was really rewritten.
                applied.revisions.append({path, before, after});
            } catch (const FileError& error) {
                applied.skipped.append({path, error.localizedDescription()});
            }
        }
    };
    apply(editFiles(forAudio), [&names](const QString& text) { return renamingSpeakers(names, text); });
    apply(files(forAudio), [&names](const QString& text) { return replacingSpeakerNames(names, text); });
    return applied;
}

QStringList RecordingAnalysis::files(const QString& forAudio)
{
    return companions(forAudio, Kind::answer);
}

QStringList RecordingAnalysis::editFiles(const QString& forAudio)
{
    return companions(forAudio, Kind::editedCopy);
}

} // namespace pm
