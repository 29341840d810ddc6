/*
 * Returns a factory that builds a recording's detail view over the controller's state objects.
 * Each call makes its own set of standard services, swaps in a different subtitle export and moves
 * the set into the new view.
 */
#include "MainWindow/Frame/RecordingDetailPart.h"

#include "App/AppWindows.h"
#include "MainWindow/Frame/MainWindowController.h"
#include "MainWindow/State/RecordingDetailServices.h"
#include "MainWindow/RecordingPage/RecordingDetailView.h"

namespace pm::RecordingDetailPart {

decltype(MainWindowView::Parts::detail) make(AppModel& model, AppWindows& windows, MainWindowController& controller)
{
    return [&model, &windows, &controller](const RecordingLibrary::Item& item, QWidget* parent) {
        RecordingDetailServices services = RecordingDetailServices::standard(model, windows, controller.analyses());
        // The arguments are ignored: what gets exported is decided by the controller's focused
        // recording at the time of the call.
        services.exportSubtitles = [&controller](const QString&, const RecordingLibrary::Item&, MainWindowNavigation&) {
            controller.focusedRecording().exportSubtitles();
        };
        return new RecordingDetailView(item,
                                       {controller.navigation(), controller.library(), controller.player(),
                                        controller.transcriptions(), controller.search(), controller.actions()},
                                       std::move(services), parent);
    };
}

} // namespace pm::RecordingDetailPart
