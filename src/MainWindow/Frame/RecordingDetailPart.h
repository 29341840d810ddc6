#pragma once
// The main window's detail pane as the program builds it: a recording's detail view over the
// window controller's state objects, with the standard services, exporting subtitles through
// the focused recording. Main thread.

#include "MainWindow/Frame/MainWindowView.h"

namespace pm {

class AppModel;
class MainWindowController;
struct AppWindows;

namespace RecordingDetailPart {

// The part reads `controller` when it builds a pane: the window's parts are given before the
// controller exists. `windows` and the pointer must outlive the part.
decltype(MainWindowView::Parts::detail) make(AppModel& model, const AppWindows& windows,
                                             MainWindowController* const& controller);

} // namespace RecordingDetailPart

} // namespace pm
