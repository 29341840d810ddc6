/*
 * Turns an audio file from elsewhere into an .m4a recording in a folder, dated and named after its
 * source. importFile() probes the source, copies or converts it into a temporary file in that
 * folder, then picks a free name, tags the file and moves it into place. The final name therefore
 * appears only once the content is complete, and a failure on the way leaves no temporary behind.
 */
#include "Recording/AudioImport.h"

#include "Core/RecordingBaseName.h"
#include "Foundation/UUIDText.h"
#include "Foundation/Cancellation.h"
#include "Foundation/FilePaths.h"
#include "Recording/RecordingName.h"
#include "Platform/FileDates.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/NameSpellings.h"
#include "Recording/RecordingIdentity.h"
#include "Recording/RecordingTags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>
#include <algorithm>

namespace pm::AudioImport {

namespace {

// Tagging failures leave the recording untagged rather than failing the import.
void tag(const QString& temporary, const QString& destination)
{
    // Each import gets a new identity, so importing one source twice gives two separate
    // recordings.
    const RecordingIdentity identity{QUuid::createUuid(), RecordingIdentity::Role::recording()};
    try {
        RecordingTags::write(identity, FilePaths::nameWithoutExtension(destination), temporary, std::nullopt, {});
    } catch (const AppError&) {
    }
}

bool takes(const QString& entry, const QString& candidate)
{
    if (!entry.startsWith(candidate))
        return false;
    // For "Budget", the entries "Budget.txt" and "Budget - notes.txt" take the name; "Budgets.txt"
    // doesn't, nor does a folder called just "Budget", as nothing follows the name.
    const QStringView rest = QStringView(entry).mid(candidate.size());
    return rest.startsWith(QLatin1Char('.')) || rest.startsWith(QLatin1String(" - "));
}

} // namespace

QString label(const QString& source)
{
    // A run of line breaks, with the spaces around it, becomes one space.
    static const QRegularExpression breaks(QStringLiteral("[ ]*(?:[\\x{000A}-\\x{000D}\\x{0085}\\x{2028}\\x{2029}][ ]*)+"));
    // File names on Linux may hold line breaks: "Team", two line feeds and "call" become "Team
    // call".
    QString name = FilePaths::nameWithoutExtension(source);
    name.replace(breaks, QStringLiteral(" "));
    return name;
}

QDateTime recordingDate(const QString& source, const Probe& probe, Clock& clock)
{
    if (probe.creationDate)
        return *probe.creationDate;
    // The dates of the file a link leads to, not of the link.
    const QString canonical = QFileInfo(source).canonicalFilePath();
    // The canonical path is empty when the file can't be resolved; the path as given is tried
    // then, and the clock's time is the last resort.
    if (const auto created = FileDates::creationDate(canonical.isEmpty() ? source : canonical))
        return *created;
    return clock.now();
}

QString recordingName(const QString& source, const QDateTime& date)
{
    QString name = label(source);
    const RecordingName parser;
    // A name that already carries a date is kept whole, so no second date is added to it.
    if (parser.parse(name).date)
        return name;
    if (RecordingName::track(name))
        name += QLatin1String(kImportedSuffix);
    return RecordingBaseName::make(date, name);
}

// Returns the full path of the .m4a file. If "Budget" is taken, "Budget 2" is tried, then "Budget
// 3", until one is free.
QString freeURL(const QString& baseName, const QString& folder)
{
    const QDir dir(folder);
    QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // On a drive that folds case, "budget.txt" takes the name "Budget" too.
    const bool folds = NameSpellings::foldsCase(folder);
    // Composing first makes an accented letter equal whether it is stored as one character or as a
    // letter and a combining mark.
    const auto comparable = [folds](const QString& name) {
        const QString composed = name.normalized(QString::NormalizationForm_C);
        return folds ? composed.toCaseFolded() : composed;
    };
    for (QString& entry : entries)
        entry = comparable(entry);
    const QString base = baseName.normalized(QString::NormalizationForm_C);
    // The drive itself is asked for the file's own name, however it compares names.
    const auto taken = [&](const QString& candidate) {
        const QString compared = comparable(candidate);
        return Files::exists(dir.filePath(candidate + QStringLiteral(".m4a")))
            || std::any_of(entries.cbegin(), entries.cend(), [&](const QString& entry) { return takes(entry, compared); });
    };
    QString candidate = base;
    for (int number = 2; taken(candidate); ++number)
        candidate = base + QLatin1Char(' ') + QString::number(number);
    return dir.filePath(candidate + QStringLiteral(".m4a"));
}

namespace {

// Runs a step that writes the hidden file the import is made under: a failure of that file is
// told under the recording's name, which is the one the user knows.
template <typename Step>
void underRecordingName(const QString& temporary, const QString& shown, Step&& step)
{
    try {
        step();
    } catch (const FileError& error) {
        // An error about another file, such as the source, already names what the user knows and
        // passes unchanged.
        if (error.path() != temporary)
            throw;
        // The user never asked for a move, so a failed one is told as a failure to write the
        // recording.
        const FileError::Operation operation =
            error.operation() == FileError::Operation::move ? FileError::Operation::write : error.operation();
        throw FileError(operation, shown, error.code(), error.code() == 0 ? error.reason() : QString());
    }
}

} // namespace

QString importFile(const QString& source, const QString& folder, const Progress& progress, Clock& clock)
{
    const QString fileName = QFileInfo(source).fileName();
    const Probe probe = Probe::read(source, fileName);
    // Checked before the folder or a file is made, so a source without sound leaves nothing
    // behind.
    if (probe.audioTracks == 0)
        throw Failure::noSound(fileName);
    const QDateTime date = recordingDate(source, probe, clock);
    Files::makeFolder(folder);
    const QString temporary = QDir(folder).filePath(QLatin1String(kTemporaryPrefix)
                                                    + UUIDText::text(QUuid::createUuid())
                                                    + QStringLiteral(".m4a"));
    // Runs on every way out, exceptions included. After a successful move nothing is left under
    // this name, and the removal does nothing.
    const auto removeTemporary = qScopeGuard([&] { QFile::remove(temporary); });
    const QString name = recordingName(source, date);
    underRecordingName(temporary, QDir(folder).filePath(name + QStringLiteral(".m4a")), [&] {
        // "talk.M4A" is copied as it is; an .m4a with a video track is converted, like every other
        // format.
        if (FilePaths::extension(source).toLower() == QLatin1String("m4a") && probe.videoTracks == 0)
            Files::copyToNewFile(source, temporary);
        else
            convert(source, fileName, temporary, progress, clock);
    });
    Cancellation::check();
    // Chosen only now because the folder may have changed during a long conversion.
    const QString destination = freeURL(name, folder);
    underRecordingName(temporary, destination, [&] {
        // Tagged before the move, so the recording shows up with its tags in place, and with the
        // final name, number included, as its title.
        tag(temporary, destination);
        if (progress)
            progress(1.0);
        Files::move(temporary, destination);
    });
    return destination;
}

} // namespace pm::AudioImport
