#include "MainWindow/State/RecordingDetailServices.h"

#include "App/AppModel.h"
#include "App/FileManager.h"
#include "MainWindow/State/AnalysisStates.h"

namespace pm {

RecordingDetailServices RecordingDetailServices::standard(AppModel& model, AppWindows& windows)
{
    RecordingDetailServices services;
    services.settings = &model.settings();
    services.analyses = &AnalysisStates::shared();
    services.panel = RecorderPanelServices::standard(windows);
    services.browser = ModelBrowser::Services::standard();
    services.commands = &model;
    services.showItems = FileManager::showItems;
    return services;
}

} // namespace pm
