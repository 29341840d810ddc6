/*
 * Draws one view state, put together from the updater's phase and version and the model's recorder
 * and job states, in a window made on demand. The view's requests go straight to the updater;
 * their effect comes back through its changed signal into refresh(), so nothing here keeps update
 * state.
 */
#include "Update/UpdateWindowController.h"

#include "Update/Updater.h"

#include <QScreen>

namespace pm {

UpdateWindowController::UpdateWindowController(Updater& updater, Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_updater(updater)
    , m_inputs(std::move(inputs))
{
    connect(&m_updater, &Updater::changed, this, &UpdateWindowController::refresh);
}

UpdateWindowController::~UpdateWindowController() = default;

bool UpdateWindowController::isWorking(const AppModel& model)
{
    for (const AppModel::TranscriptionState& state : model.transcriptions())
        if (state.kind == AppModel::TranscriptionState::Kind::running)
            return true;
    for (const AppModel::AnalysisState& state : model.analyses())
        if (state.kind == AppModel::AnalysisState::Kind::running)
            return true;
    return false;
}

void UpdateWindowController::makeWindow()
{
    m_window = std::make_unique<UpdateView>(m_inputs.openLink);
    connect(m_window.get(), &UpdateView::installRequested, &m_updater, &Updater::install);
    connect(m_window.get(), &UpdateView::closeRequested, &m_updater, &Updater::closeWindow);
    connect(m_window.get(), &UpdateView::closed, &m_updater, &Updater::windowClosed);
    // Drawn before it is placed, since the centring below reads the window's width and height.
    refresh();
    const QRect screen = m_window->screen()->availableGeometry();
    // With an available area of 1920 x 1080 at the origin, center() is (959, 539); a 400 x 200
    // window then goes to (759, 439).
    m_window->move(screen.center() - QPoint(m_window->width() / 2, m_window->height() / 2));
}

void UpdateWindowController::show(bool activating)
{
    if (!m_window)
        makeWindow();
    refresh();
    // Set on every call and before show(): the window is reused and would otherwise keep the last
    // caller's choice.
    m_window->setAttribute(Qt::WA_ShowWithoutActivating, !activating);
    m_window->show();
    m_window->raise();
    if (activating)
        m_window->activateWindow();
}

void UpdateWindowController::close()
{
    if (m_window)
        m_window->close();
}

void UpdateWindowController::refresh()
{
    // The updater's signal is connected from construction, so changes arrive before any window
    // exists.
    if (!m_window)
        return;
    m_window->render(UpdateViewState(m_updater.phase(), m_inputs.recorderState(), m_inputs.isWorking(),
                                     m_updater.versionText()));
}

} // namespace pm
