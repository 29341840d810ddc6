/*
 * Keeps up to the set width of slice tasks running and feeds their outcomes back into the plan,
 * one at a time. Each outcome either finishes a piece or changes the plan, after which free places
 * are filled from what the plan offers next. The slice threads read the setup but not the plan,
 * which may change while they run; what they need of it is copied into a Slice beforehand. The log
 * function is called from the slice threads as well as from the transcription's own.
 */
#include "Transcription/SliceLoop.h"

#include "Foundation/Cancellation.h"
#include "Foundation/MainQueue.h"
#include "Foundation/TaskGroup.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/ProgressRelay.h"
#include "Transcription/TranscriptionError.h"
#include "Transcription/TranscriptionService.h"

#include <QDir>
#include <QFile>

namespace pm {

SliceLoop::SliceLoop(Setup setup, SlicePlan plan) : m_setup(std::move(setup)), m_plan(std::move(plan)) {}

SlicePlan SliceLoop::run()
{
    // Leaving by a failure, the group stops and joins the slices still running.
    TaskGroup tasks;
    startSlices(tasks);
    while (const std::optional<TaskGroup::TaskID> ended = tasks.next()) {
        Cancellation::check();
        // The pair is copied out before the extracted entry is gone, which keeps the outcome alive
        // while it is handled.
        const auto [id, outcome] = m_running.extract(*ended).mapped();
        finished(id, *outcome);
        if (m_setup.width > 1)
            reportParts();
        // Comes after the outcome is handled, because a shortened slice or a dropped overlap can
        // give the plan new pieces to send.
        startSlices(tasks);
    }
    Cancellation::check();
    return m_plan;
}

void SliceLoop::startSlices(TaskGroup& tasks)
{
    while (tasks.count() < m_setup.width) {
        const std::optional<SlicePlan::Piece> piece = m_plan.next();
        if (!piece)
            return;
        // Place and total are fixed at sending, so the messages of a running slice keep their
        // numbers even if the plan is cut again meanwhile.
        const Slice slice{piece->id, piece->slice, partOf(piece->id), int(m_plan.pieces().size())};
        // Shared between the task and m_running, so it lives as long as either needs it.
        auto outcome = std::make_shared<Outcome>();
        const TaskGroup::TaskID task = tasks.start([this, slice, outcome] { *outcome = transcribe(slice); });
        m_running.emplace(task, std::pair{slice.id, outcome});
    }
}

// Looks the place up in the current list, since it can shift when the plan changes: the third
// piece gives 3, an unknown id 0.
int SliceLoop::partOf(int id) const
{
    const QList<SlicePlan::Piece>& pieces = m_plan.pieces();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces[i].id == id)
            return int(i) + 1;
    }
    return 0;
}

void SliceLoop::reportParts() const
{
    ProgressRelay* relay = m_setup.relay;
    const int done = m_plan.doneCount();
    const int count = int(m_plan.pieces().size());
    // The counts are read on this thread and passed as plain numbers, so the main thread doesn't
    // touch the plan.
    MainQueue::runAndWait([relay, done, count] { relay->setParts(done, count); });
}

void SliceLoop::finished(int id, const Outcome& outcome)
{
    if (outcome.answer)
        answered(id, *outcome.answer);
    else
        refused(id, outcome.error);
}

void SliceLoop::answered(int id, const SliceTranscription& answer)
{
    // Without an overlap there are no doubled words to match, so missing times need no new plan.
    if (answer.lacksWordTimes && m_plan.overlap() > 0) {
        // Taken before the overlap is dropped, so the warning names the part as it stood when the
        // answer came.
        const int part = partOf(id);
        const int count = int(m_plan.pieces().size());
        m_plan.dropOverlap();
        // A single part has no boundary, so there is nothing to warn about.
        if (count >= 2) {
            m_setup.log(ActivityEntry::Level::warning,
                        QStringLiteral("%1 didn't time the words of part %2 of %3: the parts no longer overlap")
                            .arg(m_setup.model)
                            .arg(part)
                            .arg(count),
                        QStringLiteral("%1: without word times, the words both parts transcribe around a boundary can't "
                                       "be matched. The parts that re-included the end of the previous one are sent again "
                                       "from their own start, and speakers aren't matched across parts.")
                            .arg(m_setup.name));
        }
    }
    // An answer to a lead-in that has since been dropped is thrown away; the piece is sent again.
    m_plan.finish(id, answer);
}

// Rethrows the stored failure to sort it by type. Anything but a slice refused as too long goes on
// out of run(), and the task group there stops the other slices.
void SliceLoop::refused(int id, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TranscriptionError& failure) {
        if (failure.kind() != TranscriptionError::Kind::sliceTooLong)
            throw;
        // Read before the cut, which changes the pieces; the longest span in the message is read
        // after it, to give the new length.
        const int part = partOf(id);
        const int count = int(m_plan.pieces().size());
        // When the plan can't cut the piece any shorter, the engine's own failure ends the run.
        if (!m_plan.cutShorter(id))
            throw;
        m_setup.log(ActivityEntry::Level::warning,
                    QStringLiteral("Part %1 of %2 was too long for %3: cutting the rest into parts of about %4")
                        .arg(part)
                        .arg(count)
                        .arg(failure.provider(), TranscriptionService::format(m_plan.longestSpan())),
                    QStringLiteral("%1: %2").arg(m_setup.name, failure.detail()));
    }
}

// Catches every failure and hands it over in the outcome, so that it is thrown on the
// transcription's thread. The slice file is removed on both paths.
SliceLoop::Outcome SliceLoop::transcribe(const Slice& slice) const
{
    const QString extension = fileExtension(m_setup.engine->limits().audioFormat);
    // Named by id rather than by place, because places can shift while slices are running.
    const QString file = QDir(m_setup.workingFolder).filePath(QStringLiteral("part-%1.%2").arg(slice.id).arg(extension));
    Outcome outcome;
    try {
        outcome.answer = encodeAndSend(slice, file);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    QFile::remove(file);
    return outcome;
}

SliceTranscription SliceLoop::encodeAndSend(const Slice& slice, const QString& file) const
{
    {
        // The inner block closes the recording before the send, which may take long.
        AudioFile recording = AudioSlicer::openForReading(m_setup.audioPath);
        AudioSlicer::encode(recording, slice.slice.audioStart, slice.slice.end,
                            AudioSlicer::settings(m_setup.engine->limits().audioFormat), file);
    }
    // The second of three slices of "Call" is sent as "Call (part 2 of 3)"; a lone slice keeps the
    // plain name.
    const QString name =
        slice.of < 2 ? m_setup.name : QStringLiteral("%1 (part %2 of %3)").arg(m_setup.name).arg(slice.part).arg(slice.of);
    return m_setup.engine->transcribe(file, name, m_setup.options, reportFor(slice));
}

SpeechReport SliceLoop::reportFor(const Slice& slice) const
{
    SpeechReport report;
    // The slice is captured by value, since the report may be called after this method has
    // returned. The inner function can use references because runAndWait blocks until it has run.
    report.status = [this, slice](const SpeechStatus& status) {
        ProgressRelay* relay = m_setup.relay;
        MainQueue::runAndWait([relay, &slice, &status] { relay->update(slice.part, slice.of, status); });
        logStatus(slice, status);
    };
    report.log = [log = m_setup.log, name = m_setup.name](ActivityEntry::Level level, const QString& message,
                                                          const std::optional<QString>& details) {
        // Entries without details of their own get the recording's name, so they can be told apart
        // in the log.
        log(level, message, details.value_or(name));
    };
    return report;
}

void SliceLoop::logStatus(const Slice& slice, const SpeechStatus& status) const
{
    const bool alone = slice.of < 2;
    QString message;
    switch (status.kind) {
    case SpeechStatus::Kind::uploading:
        message = alone ? QStringLiteral("Uploading the recording")
                        : QStringLiteral("Uploading part %1 of %2").arg(slice.part).arg(slice.of);
        break;
    case SpeechStatus::Kind::transcribing:
        message = alone ? QStringLiteral("Transcribing the recording")
                        : QStringLiteral("Transcribing part %1 of %2").arg(slice.part).arg(slice.of);
        break;
    case SpeechStatus::Kind::rateLimited:
    // Rate limits reach the caller through the relay but add no log entry here.
    case SpeechStatus::Kind::rateLimitOver:
        return;
    }
    m_setup.log(ActivityEntry::Level::info, message, m_setup.name);
}

} // namespace pm
