/*
 * Builds the services around raw pointers to the given model and answer states, so both must
 * outlive each copy of the result.
 */
#include "MainWindow/State/RecordingDetailServices.h"

#include "App/AppModel.h"
#include "App/FileManager.h"

namespace pm {

RecordingDetailServices RecordingDetailServices::standard(AppModel& model, AppWindows& windows, AnalysisStates& analyses)
{
    RecordingDetailServices services;
    services.settings = &model.settings();
    services.analyses = &analyses;
    services.panel = RecorderPanelServices::standard(windows);
    services.browser = ModelBrowser::Services::standard();
    // Stored as `RecordingCommands`, so the pane sees just that side of the model.
    services.commands = &model;
    services.showItems = FileManager::showItems;
    return services;
}

} // namespace pm
