#pragma once
// The main window's detail pane as the program builds it: a recording's detail view over the
// window controller's state objects, with the standard services, exporting subtitles through
// the focused recording. Main thread.

#include "MainWindow/Frame/MainWindowView.h"

namespace pm {

class AppModel;
class MainWindowController;
class AppWindows;

namespace RecordingDetailPart {

// The detail over the controller's objects; the model, the windows and the controller must
// outlive the part.
decltype(MainWindowView::Parts::detail) make(AppModel& model, AppWindows& windows, MainWindowController& controller);

} // namespace RecordingDetailPart

} // namespace pm
