#pragma once
// The recordings an earlier run left unsaved in the sessions folder (a crash, a power loss):
// saved at the start on a worker, and each told in the activity log and the Mini Recorder.
// Owns the look's worker and the memory of a look that waits for a start to end. Main thread;
// the worker hands its outcomes back through the main queue.

#include "App/AppModel.h"
#include "App/RecordingRoadServices.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/TranslationContext.h"
#include "Recording/SessionRecovery.h"

namespace pm {

class RecordingRoad;

class InterruptedRecordings {
public:
    // The model, the services and the road must outlive the look.
    InterruptedRecordings(AppModel& model, const RecordingRoadServices& services, RecordingRoad& road);

    // Saves, in the background, the recordings an earlier run left in the sessions folder,
    // and tells the user of each. Nothing while another copy may be recording there; while a
    // recording starts, once its start has ended.
    void saveInterruptedRecordings();
    // A start has ended, well or not: the look that waited for it runs now.
    void startEnded();

private:
    // The road's texts, in the app model's translation context.
    static constexpr TranslationContext translated{"AppModel"};
    void tellInterrupted(const QList<SessionRecovery::Outcome>& outcomes);

    AppModel& m_model;
    const RecordingRoadServices& m_services;
    RecordingRoad& m_road;
    // The recordings an earlier run left are looked for once the start in progress has ended.
    bool m_recoverAfterStart = false;
    BackgroundWork m_work{QStringLiteral("interrupted recordings")};
};

} // namespace pm
