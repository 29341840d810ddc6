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

    operations.commands = &model;
    return operations;
}

} // namespace pm
