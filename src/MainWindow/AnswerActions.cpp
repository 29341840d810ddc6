#include "MainWindow/AnswerActions.h"

#include "App/AppModel.h"

namespace pm {

AnswerActions AnswerActions::of(AppModel& model)
{
    AnswerActions actions;
    actions.analyze = [&model](const QString& audioURL, const AnalysisPrompt& prompt,
                               const std::optional<ModelChoice>& choice) { model.analyze(audioURL, prompt, choice); };
    actions.cancelAnalysis = [&model](const QString& audioURL, const QUuid& promptID) {
        model.cancelAnalysis(audioURL, promptID);
    };
    return actions;
}

} // namespace pm
