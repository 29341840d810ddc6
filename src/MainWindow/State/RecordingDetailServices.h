#pragma once
// What the recording detail pane reaches outside the main window's state objects: the app
// model's settings and recording commands, the answer states, the recorder's shared services
// (clock, countdowns, pasteboard, windows, links, catalog), the model browser's, the file
// manager and the subtitle export. Production defaults from standard(); checks put fakes in.
// Main thread.

#include "Library/RecordingLibrary.h"
#include "UI/ModelBrowser.h"
#include "UI/RecorderPanelServices.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pm {

class AnalysisStates;
class AppModel;
class AppSettings;
class MainWindowNavigation;
class RecordingCommands;

struct RecordingDetailServices {
    AppSettings* settings = nullptr;
    AnalysisStates* analyses = nullptr;
    RecorderPanelServices panel;
    ModelBrowser::Services browser;
    // The recording's transcription and answer jobs.
    RecordingCommands* commands = nullptr;
    // Reveals the files, selected, in the file manager.
    std::function<void(const QStringList& files)> showItems;
    // Asks where to save the document's subtitles and writes them; none: nothing.
    std::function<void(const QString& document, const RecordingLibrary::Item& recording,
                       MainWindowNavigation& navigation)>
        exportSubtitles;

    // The app model's settings, jobs and answers, the shared answer states, the recorder's
    // standard services and the file manager's ShowItems; no subtitle export.
    static RecordingDetailServices standard(AppModel& model, AppWindows& windows, AnalysisStates& analyses);
};

} // namespace pm
