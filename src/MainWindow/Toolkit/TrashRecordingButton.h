#pragma once
// The icon button that moves one recording to the Trash, enabled only while the recording's
// files may change; it follows the recording's transcription and answer states. Owns its copy
// of the recording and its view model. Main thread only.

#include "Library/RecordingLibrary.h"
#include "UI/ControlState.h"
#include "UI/ViewModel.h"

#include <QToolButton>

namespace pm {

class AnalysisStates;
class RecordingActions;
class TranscriptionStates;

class TrashRecordingButton : public QToolButton {
    Q_OBJECT

public:
    TrashRecordingButton(RecordingLibrary::Item recording, RecordingActions& actions,
                         TranscriptionStates& transcriptions, AnalysisStates& analyses, QWidget* parent = nullptr);

    // The help text for a recording that may or may not change now.
    static QString helpText(bool canChange);
    // Whether the button can be pressed, and its help, for a recording that may or may not change now.
    static ControlState values(bool canChange);

    const ControlState& shown() const { return m_viewModel.values(); }

private:
    RecordingLibrary::Item m_recording;
    RecordingActions& m_actions;
    ViewModel<ControlState> m_viewModel;
};

} // namespace pm
