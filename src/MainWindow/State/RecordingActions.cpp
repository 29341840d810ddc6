/*
 * Holds the groundwork that renaming and trashing share: telling whether a recording may change,
 * making the window follow moved files, choosing what to show next, and registering undo. A rename
 * or a move of a whole recording to the Trash first asks canChange; once the files have moved, the
 * list and the navigation are updated, then the log and registerUndo record the change. Undo steps
 * call back into this object, so the destructor has to remove them. Paths are standardized before
 * they are compared, as they are matched as plain strings.
 */
#include "MainWindow/State/RecordingActions.h"

#include "Activity/ActivityLog.h"
#include "App/AppModel.h"
#include "Foundation/FilePaths.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/TranscriptionStates.h"

#include <QFileInfo>

namespace pm {

RecordingActions::Effects RecordingActions::Effects::app(AppModel& model)
{
    Effects effects;
    // The lambdas keep a reference, so the model has to outlive the actions that hold these
    // effects.
    effects.filesMoved = [&model](const QList<RecordingFiles::Move>& moves) { model.filesMoved(moves); };
    effects.recordingTrashed = [&model](const QString& recording) { model.recordingTrashed(recording); };
    effects.log = ActivityLog::function(ActivityEntry::Category::recording);
    return effects;
}

QString RecordingActions::Busy::localizedDescription() const
{
    return tr("Its transcription or an answer to a prompt is being written: try again once it's done.");
}

RecordingActions::RecordingActions(MainWindowNavigation& navigation, RecordingLibrary& library, InlinePlayer& player,
                                   TranscriptionStates& transcriptions, AnalysisStates& analyses,
                                   UndoManagerProvider undoManager, VisibleRecordings visibleRecordings,
                                   RecordingFiles::TrashFunction trasher, Effects effects)
    : m_navigation(navigation), m_library(library), m_player(player), m_transcriptions(transcriptions),
      m_analyses(analyses), m_undoManager(std::move(undoManager)), m_visibleRecordings(std::move(visibleRecordings)),
      m_trasher(std::move(trasher)), m_effects(std::move(effects))
{
}

RecordingActions::~RecordingActions()
{
    // Registered steps capture this object, and the window's history can outlast it; without a
    // manager there is nothing to drop.
    if (UndoManager* manager = undoManager())
        manager->removeAllActions(this);
}

UndoManager* RecordingActions::undoManager() const
{
    return m_undoManager ? m_undoManager() : nullptr;
}

bool RecordingActions::canChange(const QString& recording) const
{
    using Kind = AppModel::TranscriptionState::Kind;
    // A recording without a state, or in a state other than these two, passes on to the checks
    // below.
    if (const auto state = m_transcriptions.state(recording);
        state && (state->kind == Kind::countdown || state->kind == Kind::running)) {
        return false;
    }
    return !m_analyses.isRunning(recording) && !m_moving.contains(FilePaths::standardized(recording));
}

void RecordingActions::askToRename(const RecordingLibrary::Item& item)
{
    if (canChange(item.url))
        m_navigation.setRenaming(MainWindowNavigation::RenameRequest{item.url});
}

void RecordingActions::follow(const QList<RecordingFiles::Move>& moves, const RecordingLibrary::Item& before,
                              const RecordingLibrary::Item& after)
{
    m_library.recordingChanged(before.url, after);
    m_navigation.filesMoved(moves);
    for (const RecordingFiles::Move& move : moves) {
        // The player is matched by the old path, so one that is on another file is left alone.
        if (m_player.url() == FilePaths::standardized(move.from))
            m_player.setURL(move.to);
    }
    m_effects.filesMoved(moves);
}

// Has to run while the recording is still among the visible ones. With C, B, A visible, replacing
// B gives A, replacing the last one, A, gives B, and replacing a lone recording gives the
// recorder. One that isn't visible leaves the current selection as it is.
MainWindowSelection RecordingActions::selection(const QString& replacing) const
{
    const QString recording = FilePaths::standardized(replacing);
    QStringList visible = m_visibleRecordings();
    for (QString& url : visible)
        url = FilePaths::standardized(url);
    const qsizetype index = visible.indexOf(recording);
    if (index < 0)
        return m_navigation.selection();
    if (index + 1 < visible.size())
        return MainWindowSelection::recording(visible.at(index + 1));
    if (index > 0)
        return MainWindowSelection::recording(visible.at(index - 1));
    return MainWindowSelection::recorder();
}

RecordingActions::Later RecordingActions::later() const
{
    const UndoManager* manager = undoManager();
    return manager ? manager->later() : Later{};
}

void RecordingActions::registerUndo(const Later& later, const QString& actionName, Handler handler)
{
    UndoManager* manager = undoManager();
    if (!manager)
        return;
    // Registered under this object as target, the same one the destructor passes to
    // removeAllActions.
    manager->registerUndo(later, this, [this, handler = std::move(handler)] { handler(*this); }, actionName);
}

void RecordingActions::report(const QString& title, const QString& message)
{
    m_effects.log(ActivityEntry::Level::error, title, message);
    m_navigation.setFileProblem(MainWindowNavigation::FileProblem{QUuid::createUuid(), title, message});
}

void RecordingActions::log(const QString& message, const std::optional<QString>& details) const
{
    m_effects.log(ActivityEntry::Level::info, message, details);
}

// The order matters when one move frees the name another takes: a to b, then c to a, turns into a
// to c, then b to a.
QList<RecordingFiles::Move> RecordingActions::reversed(const QList<RecordingFiles::Move>& moves)
{
    QList<RecordingFiles::Move> back;
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        back.append(it->reversed());
    return back;
}

QString RecordingActions::fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString RecordingActions::names(const QList<RecordingFiles::Move>& moves)
{
    QStringList lines;
    for (const RecordingFiles::Move& move : moves)
        lines.append(fileName(move.from));
    return lines.join(u'\n');
}

QString RecordingActions::renames(const QList<RecordingFiles::Move>& moves)
{
    QStringList lines;
    for (const RecordingFiles::Move& move : moves)
        lines.append(fileName(move.from) + QStringLiteral(" → ") + fileName(move.to));
    return lines.join(u'\n');
}

} // namespace pm
