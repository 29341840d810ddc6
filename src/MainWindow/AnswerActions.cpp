/*
 * Wraps the recording commands' analyze and cancelAnalysis in plain callbacks.
 */
#include "MainWindow/AnswerActions.h"

#include "App/RecordingCommands.h"

namespace pm {

AnswerActions AnswerActions::of(RecordingCommands& commands)
{
    AnswerActions actions;
    // Both callbacks hold `commands` by reference, so it must outlive the returned struct and its
    // copies.
    actions.analyze = [&commands](const QString& audioURL, const AnalysisPrompt& prompt,
                                  const std::optional<ModelChoice>& choice) { commands.analyze(audioURL, prompt, choice); };
    actions.cancelAnalysis = [&commands](const QString& audioURL, const QUuid& promptID) {
        commands.cancelAnalysis(audioURL, promptID);
    };
    return actions;
}

} // namespace pm
