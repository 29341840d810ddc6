/*
 * Supplies what checks of whole transcriptions need around a run: a recording to feed in, options,
 * progress reports as comparable text, and tests of the log, folders and files left afterwards.
 * The recording's path is the one piece of state, shared between the suite and sections copied
 * from it.
 */
#include "SelfTests/Transcription/TranscriptionChecks.h"

#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Transcription/SyntheticRecording.h"

#include <QDir>
#include <algorithm>

namespace pm {

namespace {

QString shown(const TranscriptionProgress& progress)
{
    // Without a default label, a compiler that warns about unhandled enumerators points here when
    // a kind is added.
    switch (progress.kind) {
    case TranscriptionProgress::Kind::preparing: return QStringLiteral("preparing");
    case TranscriptionProgress::Kind::uploading: return QStringLiteral("uploading(%1, %2)").arg(progress.part).arg(progress.of);
    case TranscriptionProgress::Kind::transcribing:
        return QStringLiteral("transcribing(%1, %2)").arg(progress.part).arg(progress.of);
    case TranscriptionProgress::Kind::transcribingParts:
        return QStringLiteral("transcribingParts(%1, %2)").arg(progress.part).arg(progress.of);
    case TranscriptionProgress::Kind::rateLimited:
        return QStringLiteral("rateLimited(%1, %2, %3)").arg(progress.part).arg(progress.of).arg(progress.provider);
    case TranscriptionProgress::Kind::finishing: return QStringLiteral("finishing");
    }
    return {};
}

} // namespace

QString TranscriptionChecks::progressList(const QList<TranscriptionProgress>& reports)
{
    QStringList items;
    for (const TranscriptionProgress& each : reports)
        items.append(shown(each));
    return listed(items);
}

TranscriptionOptions TranscriptionChecks::geminiOptions(std::optional<double> sliceDuration)
{
    // Sets only the model and slice length; diarization and word times follow the defaults of
    // TranscriptionOptions.
    TranscriptionOptions options;
    options.model = {Route::gemini, QStringLiteral("gemini-3.5-transcribe")};
    options.sliceDuration = sliceDuration;
    return options;
}

QString TranscriptionChecks::callRecording(const QString& name)
{
    const QString path = QDir(folder()).filePath(name);
    if (m_callRecording->isEmpty()) {
        // The path is stored only once writing has returned, so after an exception the next call
        // writes anew.
        SyntheticRecording::writeRecording(path, 150, 48000, 2, {});
        *m_callRecording = path;
    } else {
        // The first file is the source of later copies, so a section must leave it in place and
        // unchanged.
        Files::copyToNewFile(*m_callRecording, path);
    }
    return path;
}

bool TranscriptionChecks::logged(const QList<LogLine>& lines, const QString& message)
{
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) { return line.message == message; });
}

bool TranscriptionChecks::isEmptyFolder(const QString& path)
{
    const QDir folder(path);
    // A missing or unreadable folder also lists no entries, so those two cases are ruled out
    // first.
    return folder.exists() && folder.isReadable()
        && folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

QString TranscriptionChecks::readText(const QString& path)
{
    return TextFiles::readUTF8(path).value_or(QString());
}

} // namespace pm
