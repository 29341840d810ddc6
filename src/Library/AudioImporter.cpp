/*
 * Runs a queue of files through an import function, one at a time. importFiles() starts the chain
 * when nothing runs; startNext() takes a file and launch() hands it to the background work;
 * finished() reports the outcome and calls startNext() again, until the queue is empty and the
 * current file is cleared. m_task stays set from the first launch of a batch to its last outcome,
 * so files added meanwhile join the running batch.
 */
#include "Library/AudioImporter.h"

#include "Recording/AudioImport.h"

#include <QFileInfo>

namespace pm {

namespace {

AudioImporter::ImportFunction defaultImport()
{
    return [](const QString& source, const QString& folder, const AudioImport::Progress& progress) {
        return AudioImport::importFile(source, folder, progress);
    };
}

// An error that isn't the program's own still reaches the owner as a sentence.
std::exception_ptr asAppError(const QString& source, const std::exception& error)
{
    return std::make_exception_ptr(
        AudioImport::Failure::conversion(QFileInfo(source).fileName(), QString::fromLocal8Bit(error.what())));
}

} // namespace

AudioImporter::AudioImporter(FolderProvider folder, Outcomes outcomes, QObject* parent)
    : AudioImporter(std::move(folder), defaultImport(), std::move(outcomes), parent) {}

AudioImporter::AudioImporter(FolderProvider folder, ImportFunction import, Outcomes outcomes, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_import(std::move(import)), m_outcomes(std::move(outcomes)) {}

// The import in progress is cancelled and joined; no handler hears of it.
AudioImporter::~AudioImporter() = default;

void AudioImporter::importFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // Only the file that opens a batch is reported with isFirst; files added while one runs don't
    // set it again.
    if (!m_task)
        m_nextIsFirst = true;
    m_queue.append(files);
    if (m_task && m_current) {
        Current current = *m_current;
        current.waiting = int(m_queue.size());
        setCurrent(current);
    } else {
        startNext();
    }
}

void AudioImporter::cancel()
{
    m_queue.clear();
    // Its outcome still arrives: a file already past its last check is imported all the same.
    m_work.requestStop();
}

void AudioImporter::startNext()
{
    if (m_queue.isEmpty()) {
        m_task.reset();
        setCurrent(std::nullopt);
        return;
    }
    const QString source = m_queue.takeFirst();
    const bool isFirst = m_nextIsFirst;
    m_nextIsFirst = false;
    // The count is taken after this file has left the queue: three files queued show two waiting.
    setCurrent(Current{source, 0, int(m_queue.size())});
    launch(source, m_folder ? m_folder() : QString(), isFirst);
}

void AudioImporter::launch(const QString& source, const QString& folder, bool isFirst)
{
    const quint64 serial = ++m_serial;
    m_task = serial;
    const AudioImport::Progress progress = m_work.guarded(std::function<void(double)>(
        [this, source, serial](double fraction) { update(fraction, source, serial); }));
    m_work.start<Outcome>(
        [import = m_import, source, folder, progress](const std::stop_token&) {
            Outcome outcome;
            // A cancelled import leaves both the destination and the error empty, so finished()
            // calls no handler and goes on.
            try {
                outcome.destination = import(source, folder, progress);
            } catch (const CancellationError&) {
            } catch (const AppError&) {
                outcome.error = std::current_exception();
            } catch (const std::exception& error) {
                outcome.error = asAppError(source, error);
            }
            return outcome;
        },
        [this, source, isFirst](const Outcome& outcome) { finished(source, isFirst, outcome); });
}

void AudioImporter::update(double fraction, const QString& source, quint64 serial)
{
    // Drops a late report. The serial matters when a file is queued twice in a row, as both
    // imports then have the same source.
    if (!m_current || m_current->source != source || m_task != serial)
        return;
    // Progress only moves forward: 0.3 after 0.4 is ignored, and 1.2 shows as 1.0.
    if (fraction <= m_current->progress)
        return;
    Current current = *m_current;
    current.progress = std::min(fraction, 1.0);
    setCurrent(current);
}

void AudioImporter::finished(const QString& source, bool isFirst, const Outcome& outcome)
{
    if (outcome.destination) {
        if (m_outcomes.imported)
            m_outcomes.imported(source, *outcome.destination, isFirst);
    } else if (outcome.error && m_outcomes.failed) {
        // Rethrowing is how an exception_ptr gives the error back as an AppError reference with
        // its own type kept; the handler runs inside the catch block, while that reference is
        // valid.
        try {
            std::rethrow_exception(outcome.error);
        } catch (const AppError& error) {
            m_outcomes.failed(source, error);
        }
    }
    startNext();
}

void AudioImporter::setCurrent(std::optional<Current> current)
{
    if (current == m_current)
        return;
    m_current = std::move(current);
    Q_EMIT currentChanged();
}

} // namespace pm
