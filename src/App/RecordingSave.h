#pragma once
// The stop of a recording and its save into the recording file: the session's tracks
// exported on a worker, then the saved recording, its silent tracks and what the export lost
// told, and its transcription scheduled; or the failed save with the raw tracks kept.
// Owns the export's worker. Main thread; the worker hands its result back through the main queue.

#include "App/AppModel.h"
#include "App/RecordingRoad.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/TranslationContext.h"

namespace pm {

class RecordingSave {
public:
    // The model, the services and the road must outlive the save.
    RecordingSave(AppModel& model, const RecordingRoadServices& services, RecordingRoad& road);

    // Ends the session and exports its tracks in the background.
    void stopRecording();
    // Applies the export's outcome.
    void finishSaving(const RecordingRoad::SaveResult& result, const QList<RecordedTrack>& tracks,
                      const QString& workingDirectory);

private:
    // The road's texts, in the app model's translation context.
    static constexpr TranslationContext translated{"AppModel"};
    void finishFailedSave(const QString& error, const QString& workingDirectory);
    void finishSave(const RecordingExporter::Output& output, const QList<RecordedTrack>& tracks);

    AppModel& m_model;
    const RecordingRoadServices& m_services;
    RecordingRoad& m_road;
    BackgroundWork m_work{QStringLiteral("recording export")};
};

} // namespace pm
