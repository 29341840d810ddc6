#pragma once
// What the answer views ask of the app model: start an answer to a prompt about a recording,
// or cancel one being written. The recording commands' own by default; checks note the calls
// instead. Main thread.

#include "Analysis/AnalysisPrompt.h"
#include "Models/ModelChoice.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace pm {

class RecordingCommands;

struct AnswerActions {
    // No model: the prompt's own, else the prompt model setting.
    std::function<void(const QString& audioURL, const AnalysisPrompt& prompt, const std::optional<ModelChoice>& model)>
        analyze;
    std::function<void(const QString& audioURL, const QUuid& promptID)> cancelAnalysis;

    static AnswerActions of(RecordingCommands& commands);
};

} // namespace pm
