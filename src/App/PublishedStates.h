#pragma once
// The states the app model publishes, made before the model by whoever makes the program's
// parts (or a check's), so that a part made later can be given its own: the recording road's
// and the Mini Recorder's (given to the road and the window when they are made), the call
// following's, and the transcription and analysis jobs' (given by the model to those parts as
// it makes them). Each is written by the
// part it is given to; the model reads them and forwards their signals. Main thread.

#include "App/AnalysisJobStates.h"
#include "App/CallStatus.h"
#include "App/PanelStatus.h"
#include "App/RecorderStatus.h"
#include "App/TranscriptionJobStates.h"

namespace pm {

struct PublishedStates {
    RecorderStatus recorder;
    PanelStatus panel;
    CallStatus call;
    TranscriptionJobStates transcriptions;
    AnalysisJobStates analyses;
};

} // namespace pm
