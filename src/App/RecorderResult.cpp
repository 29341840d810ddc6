/*
 * Acts on the recording the recorder shows: hides its panel, renames it, discards it or clears it
 * for a call. State is read from m_model and written through m_road.status(). Renames and moves to
 * the Trash are pairs of functions given to m_moves: the first works on copies off the main thread
 * and hands a failure back as text, the second updates the model and the log. A saved recording's
 * standardized path sits in m_moving from the request until that second function runs, and
 * canDiscard and discardSaved refuse it meanwhile.
 */
#include "App/RecorderResult.h"

#include "App/RecordingRoad.h"
#include "App/RecordingStart.h"

#include "Core/RecordingBaseName.h"
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/FilePaths.h"
#include "Foundation/QuotedText.h"
#include "Foundation/Trimming.h"
#include "Library/MovedPaths.h"
#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <cerrno>

namespace pm {

namespace {

using Level = ActivityEntry::Level;
using Kind = AppModel::RecorderState::Kind;
using TranscriptionKind = AppModel::TranscriptionState::Kind;
using AnalysisKind = AppModel::AnalysisState::Kind;

// The recording's transcription state is of this kind.
bool transcriptionIs(const AppModel& model, const QString& recording, TranscriptionKind kind)
{
    // A recording without an entry is of no kind, so each question about it answers false.
    const auto state = model.transcriptions().constFind(recording);
    return state != model.transcriptions().cend() && state->kind == kind;
}

// One of the recording's answers is in a state of this kind.
bool anyAnswerIs(const AppModel& model, const QString& recording, AnalysisKind kind)
{
    // The key holds more than the recording, so one recording can have several entries and all of
    // them have to be looked through.
    for (auto it = model.analyses().cbegin(); it != model.analyses().cend(); ++it) {
        if (it.key().recording == recording && it->kind == kind)
            return true;
    }
    return false;
}

} // namespace

RecorderResult::RecorderResult(AppModel& model, const RecordingRoadServices& services, RecordingRoad& road)
    : m_model(model)
    , m_services(services)
    , m_road(road)
{
}

RecorderResult::~RecorderResult() = default;

bool RecorderResult::isSaved() const
{
    return m_model.state().kind == Kind::saved;
}

// Compares the path as given, so callers pass it standardized; needsAttention does that itself.
bool RecorderResult::isRunning(const QString& recording) const
{
    return transcriptionIs(m_model, recording, TranscriptionKind::running) ||
           anyAnswerIs(m_model, recording, AnalysisKind::running);
}

void RecorderResult::scheduleAutoHide(double seconds)
{
    cancelAutoHide();
    // The countdown can fire after this object is gone; the guarded pointer is null then.
    QPointer<RecorderResult> self(this);
    m_autoHide = m_services.countdowns(seconds, [self] {
        if (!self || !self->isSaved())
            return;
        // Read when the delay ends, not when it starts, so a recording renamed or replaced
        // meanwhile is judged under its present path.
        const QString recording = FilePaths::standardized(self->m_model.state().url);
        // A transcription about to start, a running job, a failure or a warning keeps the panel
        // open, and no new hiding is scheduled here.
        if (!transcriptionIs(self->m_model, recording, TranscriptionKind::countdown) && !self->isRunning(recording) &&
            !self->needsAttention(recording))
            self->m_model.hidePanel();
    });
}

void RecorderResult::cancelAutoHide()
{
    // Empty until the first scheduling, and calling an empty function would throw.
    if (m_autoHide)
        m_autoHide();
}

bool RecorderResult::needsAttention(const QString& recording) const
{
    const QString path = FilePaths::standardized(recording);
    // The warnings aren't tied to a recording: one is enough, whichever path is asked about.
    return !m_model.warnings().isEmpty() || transcriptionIs(m_model, path, TranscriptionKind::failed) ||
           anyAnswerIs(m_model, path, AnalysisKind::failed);
}

void RecorderResult::showKeptTracks()
{
    const std::optional<QString>& folder = m_model.keptTracks();
    if (!folder)
        return;
    QStringList entries;
    // Hidden and system entries count too, so a folder holding only those isn't taken for empty;
    // "." and ".." are left out, or no folder would ever be empty.
    for (const QString& name : QDir(*folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        entries.append(QDir(*folder).filePath(name));
    if (entries.isEmpty())
        m_services.openFolder(*folder);
    else
        m_services.showItems(entries);
}

// A running recording's title comes from the model, a saved one's from the item read for its file.
// In other states, or when no item is found, there is no title to rename.
std::optional<QString> RecorderResult::titleToRename() const
{
    if (m_model.state().kind == Kind::recording)
        return m_model.recordingTitle();
    if (!isSaved())
        return std::nullopt;
    const std::optional<RecordingLibrary::Item> item = RecordingFiles::item(m_model.state().url);
    return item ? std::optional(item->title) : std::nullopt;
}

std::optional<RecordingFiles::NameProblem> RecorderResult::problemRenamingRecording(const QString& title) const
{
    // Only a running session's name is checked here, since the base name is built from its start
    // date. Without a session the answer is "no problem".
    const RecordingSession* const session = m_road.session();
    if (!session)
        return std::nullopt;
    const QString trimmed = Trimming::trimmed(title, Trimming::isWhiteSpace);
    const QString baseName = RecordingBaseName::make(session->startDate(), trimmed);
    if (std::optional<RecordingFiles::NameProblem> problem = RecordingFiles::problem(trimmed, baseName))
        return problem;
    // The longest name the recording will give a file is its system-audio track's.
    const QString longest = baseName + QStringLiteral(" - System Audio.m4a");
    // Measured in UTF-8 bytes, not characters: the suffix takes 19, so a base name of 40 letters
    // "é" (80 bytes) comes to 99.
    if (longest.toUtf8().size() > RecordingFiles::kMaximumFileNameBytes)
        return RecordingFiles::NameProblem(RecordingFiles::NameProblem::Case::tooLong);
    return std::nullopt;
}

void RecorderResult::renameRecording(const QString& title, const RenameDone& done)
{
    // Holds `done` by reference, which works because it is only called before this method returns.
    const auto finished = [&done] {
        if (done)
            done(std::nullopt);
    };
    // The conditions for discarding also govern renaming: while a job runs or the files move, the
    // request changes nothing and `done` gets no failure.
    if (!canDiscard())
        return finished();
    const QString trimmed = Trimming::trimmed(title, Trimming::isWhiteSpace);
    if (isSaved())
        return renameSaved(m_model.state().url, trimmed, done);
    if (!m_road.session())
        return finished();
    // Checked before the session is touched; the exception reaches the caller and `done` isn't
    // called.
    if (std::optional<RecordingFiles::NameProblem> problem = problemRenamingRecording(trimmed))
        throw *problem;
    m_road.start().renameSession(trimmed);
    finished();
}

void RecorderResult::renameSaved(const QString& recording, const QString& title, const RenameDone& done)
{
    const std::optional<RecordingLibrary::Item> item = RecordingFiles::item(recording);
    if (!item)
        throw FileError(FileError::Operation::read, recording, ENOENT);
    const RecordingFiles::Renaming renaming = RecordingFiles::renaming(*item, title);
    // The name stays the same, so `done` is called at once and the path never enters m_moving.
    if (renaming.moves.isEmpty()) {
        if (done)
            done(std::nullopt);
        return;
    }
    const QString path = FilePaths::standardized(item->url);
    // Marked before the work starts, so that a second rename or a discard can't act on the same
    // files while they move.
    m_moving.insert(path);
    // The files move off the main thread; the recorder follows once they have.
    m_moves.start<std::optional<QString>>(
        [item = *item, renaming, renameFiles = m_services.renameFiles](const std::stop_token&) -> std::optional<QString> {
            // A rename asked for ends, also when the recorder goes meanwhile.
            const Cancellation::Scope uncancelled{std::stop_token()};
            // The exception ends here as text: the second function logs it and passes it to
            // `done`.
            try {
                renameFiles(item, renaming);
            } catch (const std::exception& error) {
                return AppError::description(error);
            }
            return std::nullopt;
        },
        [this, item = *item, renaming, path, done](const std::optional<QString>& failure) {
            // Released on failure as well as success, or the recording could no longer be renamed
            // or discarded. It comes before `done`, which may therefore ask for another rename.
            m_moving.remove(path);
            if (failure) {
                m_services.log(Level::error,
                    translated(QT_TRANSLATE_NOOP("AppModel", "Couldn't rename %1")).arg(QuotedText::curly(FilePaths::nameWithoutExtension(item.url))),
                    *failure);
            } else {
                renamed(item, renaming);
            }
            if (done)
                done(failure);
        });
}

void RecorderResult::renamed(const RecordingLibrary::Item& item, const RecordingFiles::Renaming& renaming)
{
    const QString oldName = FilePaths::nameWithoutExtension(item.url);
    const QString newName = FilePaths::nameWithoutExtension(renaming.renamed.url);
    const QString oldPath = FilePaths::standardized(item.url);
    // The countdown goes on to the same moment under the new name.
    std::optional<QDateTime> deadline;
    // The countdown is removed under the old path before the model learns of the move. The
    // deadline is kept as a moment, not a remaining time: one due at 10:05 is started again for
    // 10:05, however long the rename took.
    if (m_model.removeCountdown(oldPath) && transcriptionIs(m_model, oldPath, TranscriptionKind::countdown))
        deadline = m_model.transcriptions().value(oldPath).until;
    // Comes before the countdown is restarted, so the new path is known to the model by then.
    m_model.filesMoved(renaming.moves);
    if (deadline)
        m_model.startCountdown(FilePaths::standardized(renaming.renamed.url), *deadline);
    if (m_services.recordingRenamed)
        m_services.recordingRenamed(renaming.moves, item.url, renaming.renamed);
    m_services.postRecordingsDidChange();
    QStringList lines;
    for (const RecordingFiles::Move& move : renaming.moves)
        lines.append(QFileInfo(move.from).fileName() + QStringLiteral(" → ") + QFileInfo(move.to).fileName());
    m_services.log(Level::info, translated(QT_TRANSLATE_NOOP("AppModel", "Renamed %1 to %2")).arg(QuotedText::curly(oldName), QuotedText::curly(newName)),
        lines.join(QLatin1Char('\n')));
}

// Also the gate of renameRecording. A running recording passes at once; a saved one must have no
// running job and no files on the move; idle, starting, saving and failed states don't pass.
bool RecorderResult::canDiscard() const
{
    if (m_model.state().kind == Kind::recording)
        return true;
    const QString path = FilePaths::standardized(m_model.state().url);
    return isSaved() && !isRunning(path) && !m_moving.contains(path);
}

void RecorderResult::discardSession()
{
    // Ownership comes over from the road, so the session lives until the reset below; with none to
    // take, nothing changes.
    std::unique_ptr<RecordingSession> session = m_road.start().endSession();
    if (!session)
        return;
    session->stop();
    // Time, label and directory are copied out now, because the log entry is written after the
    // session is destroyed.
    const QString elapsed = m_services.elapsedSince(session->startDate());
    const QString label = session->label();
    const QString directory = session->directory();
    m_road.status().setState(AppModel::RecorderState::idle());
    m_road.status().setWarnings({});
    // During a meeting the panel stays, showing the idle recorder.
    if (!m_model.meetingActive())
        m_model.hidePanel();
    struct Trashed {
        std::optional<QString> place;
        QString failure;
    };
    // The tracks go to the Trash off the main thread, the session's own writes ended first.
    session.reset();
    m_moves.start<Trashed>(
        [trash = m_services.trash, directory](const std::stop_token&) {
            Trashed trashed;
            try {
                trashed.place = trash(directory);
            } catch (const std::exception& error) {
                trashed.failure = AppError::description(error);
            }
            return trashed;
        },
        [this, label, elapsed, directory](const Trashed& trashed) {
            // Either `place` is set or `failure` tells why not; in the second case the log names
            // the directory that was to be moved.
            if (trashed.place) {
                m_services.log(Level::info,
                    translated(QT_TRANSLATE_NOOP("AppModel", "Recording %1 discarded after %2: its tracks are in the Trash")).arg(label, elapsed),
                    *trashed.place);
                return;
            }
            m_services.log(Level::warning,
                translated(QT_TRANSLATE_NOOP("AppModel", "Recording %1 discarded after %2, but its tracks couldn't be moved to the Trash"))
                    .arg(label, elapsed),
                trashed.failure + QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("AppModel", "Tracks: %1")).arg(directory));
        });
}

void RecorderResult::discardSaved(const QString& recording)
{
    const QString path = FilePaths::standardized(recording);
    // One discard of the recording at a time: a second press while its files move does nothing.
    if (m_moving.contains(path))
        return;
    m_moving.insert(path);
    struct Discarded {
        QList<RecordingFiles::Move> moves;
        std::optional<QString> failure;
    };
    m_moves.start<Discarded>(
        [path, trash = m_services.trash](const std::stop_token&) {
            // Looked up when the work runs. With an item, all its files go together; without one,
            // only the recording file itself is tried.
            const std::optional<RecordingLibrary::Item> item = RecordingFiles::item(path);
            const QStringList files = item ? item->allFiles() : QStringList{path};
            Discarded discarded;
            // Declared outside the try block because the handler reads it, to add one line for
            // each file left in the Trash.
            QList<RecordingFiles::Move> stranded;
            try {
                discarded.moves = RecordingFiles::trash(files, trash, &stranded);
            } catch (const std::exception& error) {
                QString description = AppError::description(error);
                // A file that couldn't come back is in the Trash: the user must know where.
                for (const RecordingFiles::Move& move : stranded)
                    description += QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("AppModel", "%1 stays in the Trash: %2")).arg(QFileInfo(move.from).fileName(), move.to);
                discarded.failure = description;
            }
            return discarded;
        },
        [this, path](const Discarded& outcome) {
            // Released before the outcome is handled, so a discard that failed can be asked for
            // again.
            m_moving.remove(path);
            if (outcome.failure)
                discardFailed(path, *outcome.failure);
            else
                discarded(path, outcome.moves);
        });
}

void RecorderResult::discardFailed(const QString& path, const QString& description)
{
    // Appended to the warnings already shown, not put in their place. The recorder keeps its saved
    // state, and the added warning makes needsAttention true, so a pending automatic hiding leaves
    // the panel open.
    QList<AppWarning> warnings = m_model.warnings();
    warnings.append(AppWarning::make(translated(QT_TRANSLATE_NOOP("AppModel", "The recording couldn't be moved to the Trash: %1")).arg(description)));
    m_road.status().setWarnings(warnings);
    m_services.log(Level::error, translated(QT_TRANSLATE_NOOP("AppModel", "Couldn't discard %1")).arg(QuotedText::curly(FilePaths::nameWithoutExtension(path))), description);
}

void RecorderResult::discarded(const QString& path, const QList<RecordingFiles::Move>& moves)
{
    // Job states are kept by path, so the countdown and the other states of the discarded path are
    // dropped before the change is announced.
    m_model.removeCountdown(path);
    m_model.forgetJobStates(path);
    QStringList names;
    for (const RecordingFiles::Move& move : moves)
        names.append(QFileInfo(move.from).fileName());
    m_services.log(Level::info, translated(QT_TRANSLATE_NOOP("AppModel", "Discarded %1: moved to the Trash")).arg(QuotedText::curly(FilePaths::nameWithoutExtension(path))),
        names.join(QLatin1Char('\n')));
    m_services.postRecordingsDidChange();
    // The recorder may show another recording by now.
    if (m_model.state().kind == Kind::saved && FilePaths::standardized(m_model.state().url) == path)
        dismiss();
}

void RecorderResult::recordAwaitingCall()
{
    const std::optional<DetectedMeeting> call = m_model.currentMeeting();
    // All four conditions must hold at this moment: the wish to record after the save, the
    // automatic recording setting, no quitting once saved, and a call still in progress.
    const bool waits = m_model.recordWhenSaved() && m_model.settings().autoRecord() &&
                       !m_model.terminateAfterSaving() && call;
    // Dropped whether or not the recording starts, so the wish serves one save only; it is read
    // above because this call ends it.
    m_model.dropAwaitingCall();
    if (!waits)
        return;
    // The old result goes first, since it sets the recorder to idle and would otherwise overwrite
    // the state of the new recording.
    clearResult(*call);
    m_road.startRecording(call);
}

void RecorderResult::clearResult(const DetectedMeeting& meeting)
{
    if (isSaved()) {
        const QString path = FilePaths::standardized(m_model.state().url);
        bool untranscribed = false;
        // Calling off a countdown that was pending means the transcription won't start by itself,
        // which the log message then tells.
        if (m_model.callOffCountdown(path)) {
            untranscribed = true;
        } else {
            // With no countdown, it counts as untranscribed only if automatic transcription is on
            // and the path has no state at all; a running or failed transcription has an entry and
            // adds nothing to the message.
            untranscribed = m_model.settings().autoTranscribe() && !m_model.transcriptions().contains(path);
        }
        QString message = translated(QT_TRANSLATE_NOOP("AppModel", "%1 left the Mini Recorder as the %2 started"))
                              .arg(QuotedText::curly(FilePaths::nameWithoutExtension(path)), meeting.fullName());
        if (untranscribed)
            message += translated(QT_TRANSLATE_NOOP("AppModel", ", and isn't transcribed: Transcribe does it, in the History"));
        m_services.log(Level::info, message);
    }
    // Runs for states other than saved too, so the message of a failed recording is cleared as
    // well.
    m_road.status().setState(AppModel::RecorderState::idle());
    m_road.status().setWarnings({});
}

void RecorderResult::dismiss()
{
    m_road.status().setState(AppModel::RecorderState::idle());
    m_road.status().setWarnings({});
    // Only what is shown is cleared; the files stay where they are.
    if (!m_model.currentMeeting())
        m_model.hidePanel();
}

void RecorderResult::followMoves(const MovedPaths& places)
{
    const AppModel::RecorderState& state = m_model.state();
    // Only the saved state carries a path to follow. When the moves don't concern it, the state
    // isn't set again.
    if (state.kind == AppModel::RecorderState::Kind::saved && places.moved(state.url))
        m_road.status().setState(AppModel::RecorderState::saved(places.of(state.url)));
}

} // namespace pm
