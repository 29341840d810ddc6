/*
 * Keeps one recorder panel alive between shows and drives it from outside calls and the panel's
 * own signals. The first show() builds the panel and its view, places them and starts saving the
 * frame; later ones refit, float and raise the same window. Content changes come back through
 * sizeChanged into fitToContent(), and frame changes the panel reports go through remember() into
 * the defaults. show(), sendBehind() and orderOut() each end by writing the visibility to the
 * shared status.
 */
#include "UI/RecorderPanelController.h"

#include "App/AppModel.h"
#include "App/PanelStatus.h"
#include "Core/SettingsKeys.h"
#include "Platform/UserDefaults.h"
#include "UI/FloatingPanel.h"
#include "UI/PanelPlacement.h"
#include "UI/RecorderPanelState.h"
#include "UI/RecorderPanelView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace pm {

RecorderPanelController::RecorderPanelController(AppModel& model, PanelStatus& status, RecorderOperations operations,
                                                 RecorderPanelServices services, UserDefaults& defaults,
                                                 QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_status(status)
    , m_operations(std::move(operations))
    , m_services(std::move(services))
    , m_defaults(defaults)
    , m_panelState(std::make_unique<RecorderPanelState>())
{
}

// Defined here, where the panel types held by unique_ptr are complete. Members go in reverse
// order, so the panel and the view inside it are destroyed before the panel state the view refers
// to.
RecorderPanelController::~RecorderPanelController() = default;

void RecorderPanelController::show()
{
    if (!m_panel)
        makePanel();
    fitToContent();
    m_panel->setFloating(true);
    m_panel->show();
    m_panel->raise();
    m_status.setVisible(true);
}

void RecorderPanelController::sendBehind()
{
    if (m_panel) {
        m_panel->setFloating(false);
        m_panel->lower();
    }
    m_status.setVisible(false);
}

void RecorderPanelController::orderOut()
{
    if (m_panel)
        m_panel->hide();
    m_status.setVisible(false);
}

void RecorderPanelController::makePanel()
{
    m_panel = std::make_unique<FloatingPanel>();
    m_panel->setAccessibleName(tr("Mini Recorder"));
    m_panel->setWindowTitle(tr("Mini Recorder"));
    auto* layout = new QVBoxLayout(m_panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The panel's size follows only the rules below, never the layout by itself.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_view = new RecorderPanelView(m_model, *m_panelState, m_operations, m_services, [this] { sendBehind(); },
                                   m_panel.get());
    layout->addWidget(m_view);
    m_panel->onEscape = [this] { escape(); };
    m_panel->onClickWhileBehind = [this] { clickWhileBehind(); };
    connect(m_view, &RecorderPanelView::sizeChanged, this, &RecorderPanelController::fitToContent);
    // Runs before frameChanged is connected, so the moves made while placing don't each write a
    // frame; place() saves the final one itself.
    place();
    connect(m_panel.get(), &FloatingPanel::frameChanged, this, &RecorderPanelController::remember);
}

void RecorderPanelController::place()
{
    const QSize wanted = m_view->wantedSize();
    m_panel->resize(wanted);
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const std::optional<QString> stored = m_defaults.string(QLatin1String(SettingsKeys::recorderPanelFrame));
    const std::optional<QPoint> restored =
        PanelPlacement::restoredTopLeft(stored ? PanelPlacement::frame(*stored) : std::nullopt, areas);
    if (restored)
        m_panel->move(*restored);
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_panel->move(PanelPlacement::firstTopLeft(screen->availableGeometry(), wanted.width()));
    m_placed = true;
    remember();
}

void RecorderPanelController::fitToContent()
{
    if (!m_panel || !m_placed)
        return;
    const QSize wanted = m_view->wantedSize();
    // An unchanged size ends here, so the layout requests that a resize causes can't keep resizing
    // the panel.
    if (wanted == m_panel->size())
        return;
    // Read before the resize and applied after it: a 320 by 200 panel at (100, 50) that wants a
    // height of 260 still starts at (100, 50) and grows downwards.
    const QPoint topLeft = m_panel->pos();
    m_panel->resize(wanted);
    m_panel->move(topLeft);
}

void RecorderPanelController::escape()
{
    // Escape first closes an open question or title editor; only a press that finds neither open
    // hides the panel.
    if (m_panelState->cancel())
        return;
    if (m_operations.hidePanel)
        m_operations.hidePanel();
}

void RecorderPanelController::clickWhileBehind()
{
    show();
}

void RecorderPanelController::remember()
{
    if (m_placed)
        m_defaults.setString(QLatin1String(SettingsKeys::recorderPanelFrame), PanelPlacement::frameText(m_panel->geometry()));
}

} // namespace pm
