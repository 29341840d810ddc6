/*
 * Turns the outcome of an import into effects on the window: a library entry, an opened recording,
 * activity log lines, an alert, a transcription. The injected callbacks are tested before they are
 * called, so an empty one merely drops its effect. The set of dropped sources links the calls:
 * droppedTranscribe fills it before it starts the importer, and imported or importFailed takes the
 * source out again. That works only if the importer reports a source in the same spelling it was
 * handed.
 */
#include "Library/AudioImporterHooks.h"

#include "Foundation/FilePaths.h"
#include "Foundation/QuotedText.h"
#include "Library/AudioImporter.h"
#include "Library/RecordingLibrary.h"
#include "Recording/AudioImport.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pm {

namespace {

void log(const ActivityLogFunction& function, ActivityEntry::Level level, const QString& message,
         const std::optional<QString>& details)
{
    if (function)
        function(level, message, details);
}

} // namespace

AudioImporterHooks::AudioImporterHooks(Effects effects) : m_effects(std::move(effects)) {}

void AudioImporterHooks::imported(const QString& source, const QString& recording, bool show)
{
    if (m_effects.markImported)
        m_effects.markImported();
    // The library is asked for at each import and may be null; it learns of the recording before
    // the recording is opened or transcribed.
    if (RecordingLibrary* library = m_effects.library ? m_effects.library() : nullptr)
        library->recordingAdded(recording);
    // remove() both answers whether the source came from a drop and forgets it, so a later import
    // of the same file by another way counts as an ordinary one.
    const bool dropped = m_droppedSources.remove(source);
    const bool recorderShown = m_effects.recorderSelected && m_effects.recorderSelected();
    // A dropped file opens its recording only while the recorder pane is shown. With show true, a
    // dropped source and another pane selected, nothing opens, yet the import is still logged and
    // transcribed.
    if (show && (!dropped || recorderShown) && m_effects.open)
        m_effects.open(recording);
    log(m_effects.logRecording, ActivityEntry::Level::success,
        QStringLiteral("Imported %1 as %2")
            .arg(QuotedText::curly(QFileInfo(source).fileName()),
                 QuotedText::curly(FilePaths::nameWithoutExtension(recording))),
        source);
    if (m_effects.transcribe)
        m_effects.transcribe(recording);
}

void AudioImporterHooks::importFailed(const QString& source, const AppError& error)
{
    // A failure must forget the source too, or a second try from elsewhere would still be treated
    // as a drop.
    m_droppedSources.remove(source);
    const QString name = QFileInfo(source).fileName();
    log(m_effects.logRecording, ActivityEntry::Level::error,
        QStringLiteral("Couldn't import %1").arg(QuotedText::curly(name)), error.localizedDescription());
    if (m_effects.showProblem) {
        //: An alert's title. %1 = the file's name
        const QString title =
            QCoreApplication::translate("AudioImporterHooks", "Couldn't Import %1").arg(QuotedText::curly(name));
        m_effects.showProblem(title, error.localizedDescription());
    }
}

void AudioImporterHooks::filesDropped(const QStringList& waiting)
{
    log(m_effects.logTranscription, ActivityEntry::Level::info,
        QStringLiteral("Transcription of %1 starts in 60 s (it can be cancelled until then)").arg(describe(waiting)),
        waiting.join(QLatin1Char('\n')));
}

void AudioImporterHooks::droppedTranscribe(const QStringList& files, AudioImporter& importer)
{
    // Marked before importFiles, so that even a handler called during that call finds them.
    for (const QString& file : files)
        m_droppedSources.insert(file);
    importer.importFiles(files);
}

void AudioImporterHooks::droppedCancelled(const QStringList& files)
{
    log(m_effects.logTranscription, ActivityEntry::Level::info,
        QStringLiteral("Transcription of %1 cancelled: nothing was added to the recordings").arg(describe(files)),
        std::nullopt);
}

QString AudioImporterHooks::describe(const QStringList& files)
{
    if (files.size() == 1)
        return QuotedText::curly(QFileInfo(files.first()).fileName());
    return QStringLiteral("%1 dropped files").arg(files.size());
}

QString AudioImporterHooks::nameFilter()
{
    QStringList patterns;
    const QList<QMimeType> types = AudioImport::contentTypes();
    for (const QMimeType& type : types) {
        for (const QString& pattern : type.globPatterns()) {
            // Several types can share a pattern; each is kept once, in the order first met. The
            // patterns end up separated by spaces inside parentheses, the form in which Qt's file
            // dialogs read a filter.
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    return QCoreApplication::translate("AudioImporterHooks", "Audio and video files (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace pm
