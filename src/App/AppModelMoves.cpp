#include "App/AppModel.h"

#include "App/AnalysisJobs.h"
#include "App/TranscriptionJobs.h"
#include "Foundation/FilePaths.h"
#include "Library/MovedPaths.h"

namespace pm {

void AppModel::filesMoved(const QList<RecordingFiles::Move>& moves)
{
    const MovedPaths places(moves);
    // Only a saved result follows: no road is made for a move while the recorder shows none.
    if (state().kind == RecorderState::Kind::saved && places.moved(state().url)) {
        if (Recorder* recorder = this->recorder())
            recorder->followMoves(places);
    }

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
