#pragma once
// What windows and menus ask of a recording's jobs: transcribe it or cancel that, answer a
// prompt about it or cancel the answer, and the automatic analysis's switch. The app model is
// the program's one implementation; a check gives one of its own that notes the calls.
// Main thread.

#include "Analysis/AnalysisPrompt.h"
#include "Models/ModelChoice.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace pm {

class RecordingCommands {
public:
    virtual ~RecordingCommands() = default;

    // No model: the transcription model setting.
    virtual void transcribe(const QString& audioURL, const std::optional<ModelChoice>& model = std::nullopt) = 0;
    virtual void cancelTranscription(const QString& audioURL) = 0;
    // No model: the prompt's own, else the prompt model setting.
    virtual void analyze(const QString& audioURL, const AnalysisPrompt& prompt,
                         const std::optional<ModelChoice>& model = std::nullopt) = 0;
    virtual void cancelAnalysis(const QString& audioURL, const QUuid& promptID) = 0;
    // Turns automatic analysis on and answers the recording being analyzed; or turns it off.
    virtual void turnOnAutoAnalysis(const QString& analyzing) = 0;
    virtual void declineAutoAnalysis() = 0;
};

} // namespace pm
