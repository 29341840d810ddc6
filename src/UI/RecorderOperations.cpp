#include "UI/RecorderOperations.h"

#include "App/AppModel.h"
#include "App/RecordingRoad.h"

namespace pm {

RecorderOperations RecorderOperations::standard(AppModel& model, RecordingRoad& road)
{
    RecorderOperations operations;
    operations.startRecording = [&model] { model.startRecording(); };
    operations.stopRecording = [&model] { model.stopRecording(); };
    operations.acknowledgeRecordingNotice = [&model] { model.acknowledgeRecordingNotice(); };
    operations.dismissResult = [&model] { model.dismissResult(); };
    operations.hidePanel = [&model] { model.hidePanel(); };

    operations.canDiscard = [&road] { return road.canDiscard(); };
    operations.titleToRename = [&road] { return road.titleToRename(); };
    operations.problemRenamingRecording = [&road](const QString& title) -> std::optional<QString> {
        if (const std::optional<RecordingFiles::NameProblem> problem = road.problemRenamingRecording(title))
            return problem->localizedDescription();
        return std::nullopt;
    };
    operations.renameRecording = [&road](const QString& title) { road.renameRecording(title); };
    operations.discard = [&model, &road] {
        if (model.state().kind == AppModel::RecorderState::Kind::recording)
            road.discardSession();
        else if (model.state().kind == AppModel::RecorderState::Kind::saved)
            road.discardSaved(model.state().url);
    };
    operations.showKeptTracks = [&road] { road.showKeptTracks(); };

    operations.transcribe = [&model](const QString& audioURL, const std::optional<ModelChoice>& choice) {
        model.transcribe(audioURL, choice);
    };
    operations.cancelTranscription = [&model](const QString& audioURL) { model.cancelTranscription(audioURL); };
    operations.analyze = [&model](const QString& audioURL, const AnalysisPrompt& prompt,
                                  const std::optional<ModelChoice>& choice) { model.analyze(audioURL, prompt, choice); };
    operations.cancelAnalysis = [&model](const QString& audioURL, const QUuid& promptID) {
        model.cancelAnalysis(audioURL, promptID);
    };
    operations.turnOnAutoAnalysis = [&model](const QString& analyzing) { model.turnOnAutoAnalysis(analyzing); };
    operations.declineAutoAnalysis = [&model] { model.declineAutoAnalysis(); };
    return operations;
}

} // namespace pm
