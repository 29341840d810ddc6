#include "UI/RecorderOperations.h"

#include "App/AppModel.h"

namespace pm {

RecorderOperations RecorderOperations::standard(AppModel& model)
{
    RecorderOperations operations;
    operations.startRecording = [&model] { model.startRecording(); };
    operations.stopRecording = [&model] { model.stopRecording(); };
    operations.acknowledgeRecordingNotice = [&model] { model.acknowledgeRecordingNotice(); };
    operations.dismissResult = [&model] { model.dismissResult(); };
    operations.hidePanel = [&model] { model.hidePanel(); };
    return operations;
}

} // namespace pm
