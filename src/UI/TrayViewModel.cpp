/*
 * Gathers what the tray item and its menu show into one plain value. compute() reads only the app
 * model, its settings and the credit handed in, and runs again when either of the first two
 * signals a change.
 */
#include "UI/TrayViewModel.h"

#include "UI/MenuBarLabel.h"
#include "UI/ParleyminderCommands.h"

namespace pm {

TrayViewModel::TrayViewModel(AppModel& model, CreditLine creditLine)
    : m_model(model)
    , m_creditLine(std::move(creditLine))
    , m_values([this] { return compute(m_model, m_creditLine ? m_creditLine() : std::nullopt); })
{
    // Neither signal is about the credit, so a new balance alone shows only with the next update.
    m_values.follow(&model, &AppModel::changed);
    m_values.follow(&model.settings(), &AppSettings::changed);
}

TrayViewModel::Values TrayViewModel::compute(const AppModel& model, const std::optional<QString>& credit)
{
    Values values;
    values.label = {model.menuBarSymbol(), MenuBarLabel::accessibleText(model)};
    const AppSettings& settings = model.settings();
    values.shown = settings.showInMenuBar();
    values.status = model.statusText();
    values.startStop = {ParleyminderCommands::startStopTitle(model.state()), !model.state().isBusy()};
    values.miniRecorder = ParleyminderCommands::miniRecorderTitle(model.isPanelVisible());
    values.systemAudio = settings.systemAudioSource();
    values.recordAutomatically = settings.autoRecord();
    values.credit = credit;
    return values;
}

} // namespace pm
