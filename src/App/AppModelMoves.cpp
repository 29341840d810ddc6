#include "App/AppModel.h"

#include "App/AnalysisJobs.h"
#include "App/TranscriptionJobs.h"
#include "Foundation/FilePaths.h"
#include "Library/MovedPaths.h"

namespace pm {

void AppModel::filesMoved(const QList<RecordingFiles::Move>& moves)
{
    const MovedPaths places(moves);
    if (state().kind == RecorderState::Kind::saved && places.moved(state().url))
        m_recorder.setState(RecorderState::saved(places.of(state().url)));

    m_transcriptionJobs->followMoves(places);
    m_analysisJobs->followMoves(places);
}

void AppModel::recordingTrashed(const QString& audioURL)
{
    if (state().kind == RecorderState::Kind::saved
        && FilePaths::standardized(state().url) == FilePaths::standardized(audioURL))
        dismissResult();
}

} // namespace pm
