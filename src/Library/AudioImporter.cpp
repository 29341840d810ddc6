#include "Library/AudioImporter.h"

#include "Foundation/Cancellation.h"
#include "Foundation/MainQueue.h"
#include "Recording/AudioImport.h"

#include <QFileInfo>
#include <QPointer>
#include <stop_token>
#include <thread>

namespace pm {

struct AudioImporter::Task {
    std::stop_source stop;
    quint64 serial = 0;
};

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

AudioImporter::AudioImporter(FolderProvider folder, QObject* parent)
    : AudioImporter(std::move(folder), defaultImport(), parent) {}

AudioImporter::AudioImporter(FolderProvider folder, ImportFunction import, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_import(std::move(import)) {}

// A running import finishes its file on its own; the guard drops its results.
AudioImporter::~AudioImporter() = default;

void AudioImporter::importFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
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
    if (m_task)
        m_task->stop.request_stop();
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
    setCurrent(Current{source, 0, int(m_queue.size())});
    launch(source, m_folder ? m_folder() : QString(), isFirst);
}

void AudioImporter::launch(const QString& source, const QString& folder, bool isFirst)
{
    auto task = std::make_shared<Task>();
    task->serial = ++m_serial;
    m_task = task;
    const QPointer<AudioImporter> self(this);
    const quint64 serial = task->serial;
    const AudioImport::Progress progress = [self, source, serial](double fraction) {
        MainQueue::post([self, source, serial, fraction] {
            if (self)
                self->update(fraction, source, serial);
        });
    };
    std::thread([task, import = m_import, source, folder, progress, self, isFirst] {
        const Cancellation::Scope scope(task->stop.get_token());
        Outcome outcome;
        try {
            outcome.destination = import(source, folder, progress);
        } catch (const CancellationError&) {
        } catch (const AppError&) {
            outcome.error = std::current_exception();
        } catch (const std::exception& error) {
            outcome.error = asAppError(source, error);
        }
        MainQueue::post([self, source, isFirst, outcome] {
            if (self)
                self->finished(source, isFirst, outcome);
        });
    }).detach();
}

void AudioImporter::update(double fraction, const QString& source, quint64 serial)
{
    if (!m_current || m_current->source != source || !m_task || m_task->serial != serial)
        return;
    if (fraction <= m_current->progress)
        return;
    Current current = *m_current;
    current.progress = std::min(fraction, 1.0);
    setCurrent(current);
}

void AudioImporter::finished(const QString& source, bool isFirst, const Outcome& outcome)
{
    if (outcome.destination) {
        if (m_onImport)
            m_onImport(source, *outcome.destination, isFirst);
    } else if (outcome.error && m_onFailure) {
        try {
            std::rethrow_exception(outcome.error);
        } catch (const AppError& error) {
            m_onFailure(source, error);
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
