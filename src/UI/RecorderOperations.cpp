/*
 * Fills a set of callable operations with closures over the model and the recording road, so that
 * whoever holds the set needs neither type to run them. The closures keep references, so both
 * objects have to outlive the returned value and its copies.
 */
#include "UI/RecorderOperations.h"

#include "App/AppModel.h"
#include "App/RecorderResult.h"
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

    operations.canDiscard = [&road] { return road.result().canDiscard(); };
    operations.titleToRename = [&road] { return road.result().titleToRename(); };
    // Turns the problem into its text for display; none means that no problem was found with the
    // title.
    operations.problemRenamingRecording = [&road](const QString& title) -> std::optional<QString> {
        if (const std::optional<RecordingFiles::NameProblem> problem = road.result().problemRenamingRecording(title))
            return problem->localizedDescription();
        return std::nullopt;
    };
    operations.renameRecording = [&road](const QString& title, const RecorderOperations::RenameDone& done) {
        road.result().renameRecording(title, done);
    };
    // The state is read when the operation runs, not when it is made. In any state but recording
    // and saved it does nothing.
    operations.discard = [&model, &road] {
        if (model.state().kind == AppModel::RecorderState::Kind::recording)
            road.result().discardSession();
        else if (model.state().kind == AppModel::RecorderState::Kind::saved)
            road.result().discardSaved(model.state().url);
    };
    operations.showKeptTracks = [&road] { road.result().showKeptTracks(); };

    // A plain pointer to the model, under the same lifetime rule.
    operations.commands = &model;
    return operations;
}

} // namespace pm
