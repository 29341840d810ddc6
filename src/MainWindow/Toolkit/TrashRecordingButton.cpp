/*
 * Derives the button's enabled state and help from whether the recording may change, and applies
 * them again when the view model reports an update. Changes of the transcription or answer states
 * are what make it ask again.
 */
#include "MainWindow/Toolkit/TrashRecordingButton.h"

#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"

namespace pm {

// The view model's function reads the recording and the actions, so those members are initialised
// before it. The actions are held by reference and must outlive the button.
TrashRecordingButton::TrashRecordingButton(RecordingLibrary::Item recording, RecordingActions& actions,
                                           TranscriptionStates& transcriptions, AnalysisStates& analyses,
                                           QWidget* parent)
    : QToolButton(parent)
    , m_recording(std::move(recording))
    , m_actions(actions)
    , m_viewModel([this] { return values(m_actions.canChange(m_recording.url)); })
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIcon(SymbolIcons::icon("trash"_symbol));
    setText(tr("Move to Trash"));
    setAccessibleName(tr("Move to Trash"));
    connect(this, &QToolButton::clicked, this, [this] { m_actions.moveToTrash(m_recording); });
    m_viewModel.follow(&transcriptions, &TranscriptionStates::statesChanged);
    m_viewModel.follow(&analyses, &AnalysisStates::statesChanged);
    connect(&m_viewModel, &ViewModelBase::updated, this, [this] { shown().applyTo(this); });
    // Applied once by hand so the button is right before the first update arrives.
    shown().applyTo(this);
}

QString TrashRecordingButton::helpText(bool canChange)
{
    // The refusal's text gives the reason, since a greyed icon alone wouldn't explain itself.
    return canChange ? tr("Move to Trash")
                     : tr("Can't move it to the Trash while its transcript or an answer to a prompt is being written");
}

ControlState TrashRecordingButton::values(bool canChange)
{
    return {canChange, helpText(canChange)};
}

} // namespace pm
