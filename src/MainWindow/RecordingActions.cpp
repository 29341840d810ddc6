/*
 * Builds the object that changes recordings, clears its undo steps when it goes, and words the
 * refusal for a recording still in use.
 */
#include "MainWindow/RecordingActions.h"

#include "Platform/UndoManager.h"

namespace pm {

// rename() throws this before it moves a file, so nothing has to be put back.
QString RecordingActions::Busy::localizedDescription() const
{
    return QCoreApplication::translate(
        "RecordingActions", "Its transcription or an answer to a prompt is being written: try again once it's done.");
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
    // The undo steps call back into this object, so one left behind would run on a destroyed
    // object. The provider may be unset or return null.
    if (UndoManager* undoManager = m_undoManager ? m_undoManager() : nullptr)
        undoManager->removeAllActions(this);
}

} // namespace pm
