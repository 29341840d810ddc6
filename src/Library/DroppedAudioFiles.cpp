/*
 * Collects dropped files behind one shared countdown and hands them on as a single list. add()
 * fills the list and restarts the countdown; its end, transcribeNow() and cancel() all go through
 * clear(), which empties the state before a handler sees the files, so a batch is handed over
 * once. The static functions only pick usable files out of a drag and touch none of that state.
 */
#include "Library/DroppedAudioFiles.h"

#include "Foundation/FilePaths.h"
#include "Recording/AudioImport.h"

#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <cmath>

namespace pm {

namespace {

QString resolved(const QString& path)
{
    // canonicalFilePath() is empty for a path that doesn't exist, hence the fallback to the
    // cleaned-up spelling.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? FilePaths::standardized(path) : canonical;
}

bool conforms(const QMimeType& type, const QList<QMimeType>& accepted)
{
    // inherits() is also true for the type itself, so an accepted type and its subtypes both pass.
    return std::any_of(accepted.cbegin(), accepted.cend(),
                       [&](const QMimeType& candidate) { return type.inherits(candidate.name()); });
}

} // namespace

DroppedAudioFiles::DroppedAudioFiles(DelayProvider delay, Handlers handlers, QObject* parent)
    : DroppedAudioFiles(std::move(delay), Clock::system(), {}, std::move(handlers), parent) {}

// The clock is held by reference and must outlive this object. An empty scheduler selects real
// timers.
DroppedAudioFiles::DroppedAudioFiles(DelayProvider delay, Clock& clock, Scheduler scheduler, Handlers handlers,
                                     QObject* parent)
    : QObject(parent), m_delay(std::move(delay)), m_clock(clock),
      m_schedule(scheduler ? std::move(scheduler) : Countdowns::timers(this)), m_handlers(std::move(handlers)) {}

DroppedAudioFiles::~DroppedAudioFiles()
{
    if (m_countdown)
        m_countdown();
}

void DroppedAudioFiles::setTargeted(bool targeted)
{
    if (targeted == m_isTargeted)
        return;
    m_isTargeted = targeted;
    Q_EMIT isTargetedChanged();
}

void DroppedAudioFiles::add(const QStringList& files)
{
    QStringList added;
    for (const QString& file : files) {
        const QString path = FilePaths::standardized(file);
        // Both lists are checked: with b waiting, a drop of a, a, b adds a single a.
        if (!m_files.contains(path) && !added.contains(path))
            added.append(path);
    }
    if (!added.isEmpty()) {
        m_files.append(added);
        Q_EMIT filesChanged();
    }
    // Tests all waiting files, not just the new ones: dropping a file that already waits adds
    // nothing but gives the whole batch the full delay again.
    if (m_files.isEmpty())
        return;
    restartCountdown();
}

void DroppedAudioFiles::restartCountdown()
{
    // The member is emptied before the old countdown is cancelled, so the same Cancel can't be
    // called twice.
    if (m_countdown)
        std::exchange(m_countdown, {})();
    // The delay is asked for at each restart; without a provider, or with a negative answer, it is
    // 0. A delay of 2.5 puts the start date 2500 ms from now.
    const double delay = std::max(m_delay ? m_delay() : 0.0, 0.0);
    const QDateTime start = m_clock.now().addMSecs(qint64(std::llround(delay * 1000)));
    const QPointer<DroppedAudioFiles> self(this);
    m_countdown = m_schedule(delay, [self] {
        // The scheduler may still hold this callback after the object is gone.
        if (!self)
            return;
        // m_countdown is still set when the countdown ends, so clear() calls its Cancel from
        // inside the callback; a scheduler has to allow that.
        const QStringList files = self->clear();
        if (!files.isEmpty() && self->m_handlers.transcribe)
            self->m_handlers.transcribe(files);
    });
    m_startDate = start;
    Q_EMIT startDateChanged();
}

QStringList DroppedAudioFiles::clear()
{
    const QStringList files = m_files;
    if (m_countdown)
        std::exchange(m_countdown, {})();
    if (m_startDate) {
        m_startDate.reset();
        Q_EMIT startDateChanged();
    }
    if (!m_files.isEmpty()) {
        m_files.clear();
        Q_EMIT filesChanged();
    }
    return files;
}

void DroppedAudioFiles::transcribeNow()
{
    // Cleared before the handler runs, so files that the handler adds start a new batch instead of
    // being wiped.
    const QStringList files = clear();
    if (!files.isEmpty() && m_handlers.transcribe)
        m_handlers.transcribe(files);
}

void DroppedAudioFiles::cancel()
{
    const QStringList files = clear();
    if (!files.isEmpty() && m_handlers.cancel)
        m_handlers.cancel(files);
}

QStringList DroppedAudioFiles::transcribable(const QList<QUrl>& urls)
{
    const QList<QMimeType> accepted = AudioImport::contentTypes();
    const QMimeDatabase database;
    QStringList result;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = resolved(url.toLocalFile());
        const QFileInfo info(path);
        // A missing file is judged by its name alone.
        const QMimeType type = info.exists() ? database.mimeTypeForFile(info)
                                             : database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        if (conforms(type, accepted))
            result.append(path);
    }
    return result;
}

QStringList DroppedAudioFiles::files(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    return transcribable(data->urls());
}

} // namespace pm
