/*
 * Turns the recorder state and the call flag into a Look and puts that Look on the button. A
 * change signal from the model makes the view model compute look() again, and its update runs
 * apply(), which sets text, icon, tooltip, enabling and style together. A click reads the same
 * Look, so what it does matches the title on screen.
 */
#include "MainWindow/Frame/RecordToolbarButton.h"

#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/Symbol.h"

namespace pm {

RecordToolbarButton::Look RecordToolbarButton::look(const AppModel::RecorderState& state, bool meetingActive)
{
    using Kind = AppModel::RecorderState::Kind;
    // Tested first: a call in progress changes the help text only while no recording runs.
    if (state.kind == Kind::recording)
        return {tr("Stop"), "stop.fill"_symbol, tr("Stop and save the recording (Ctrl+Shift+R)"), true, true, false};
    const QString help = meetingActive ? tr("Record this call (Ctrl+Shift+R)")
                                       : tr("Record your microphone and the system audio (Ctrl+Shift+R)");
    // Both states keep the Record look but can't be clicked. Saving, for example, gives enabled
    // false and prominent true, which shows the paler red of the style's disabled rule.
    const bool busy = state.kind == Kind::starting || state.kind == Kind::saving;
    return {tr("Record"), "record.circle"_symbol, help, !busy, false, true};
}

RecordToolbarButton::RecordToolbarButton(AppModel& model, QWidget* parent)
    : QToolButton(parent)
    , m_model(model)
    , m_viewModel([&model] { return look(model.state(), model.meetingActive()); })
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_viewModel.follow(&model, &AppModel::stateChanged);
    m_viewModel.follow(&model, &AppModel::currentMeetingChanged);
    connect(&m_viewModel, &ViewModelBase::updated, this, [this] { apply(shown()); });
    // The connection above brings only later updates, so the first look is applied by hand.
    apply(shown());
    connect(this, &QToolButton::clicked, this, &RecordToolbarButton::clicked);
}

void RecordToolbarButton::apply(const Look& look)
{
    setText(look.title);
    // White on the red of the Record button, else the theme's own.
    setIcon(look.prominent ? QIcon(Symbol::pixmap(look.symbol, Qt::white, kSymbolSize, devicePixelRatioF()))
                           : SymbolIcons::icon(look.symbol));
    setToolTip(look.help);
    setEnabled(look.enabled);
    // Red and filled, as the recorder's own Record button, while it starts a recording.
    setStyleSheet(look.prominent ? QStringLiteral("QToolButton { background: #d70015; color: white; border-radius: 5px;"
                                                  " padding: 3px 8px; } QToolButton:disabled { background: #e8a0a8; }")
                                 : QString());
}

void RecordToolbarButton::clicked()
{
    if (shown().stops)
        m_model.stopRecording();
    else
        m_model.startRecording();
}

} // namespace pm
