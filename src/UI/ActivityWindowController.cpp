/*
 * Keeps one navigation and one log model that exist apart from the window, so a tab or filter set
 * before the first showing is already there when the window is built. The window is then placed
 * once, and from there on its moves and resizes are written to the settings.
 */
#include "UI/ActivityWindowController.h"

#include "Core/SettingsKeys.h"
#include "Platform/UserDefaults.h"
#include "UI/ActivityLogViewModel.h"
#include "UI/ActivityWindow.h"
#include "UI/PanelPlacement.h"
#include "UI/WindowFront.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace pm {

ActivityWindowController::ActivityWindowController(ActivityLog& log, UserDefaults& defaults,
                                                   PageFactory processesPage, QObject* parent)
    : QObject(parent)
    , m_log(log)
    , m_defaults(defaults)
    , m_processesPage(std::move(processesPage))
{
}

// The window goes before the model its views read.
ActivityWindowController::~ActivityWindowController()
{
    m_window.reset();
}

ActivityLogViewModel& ActivityWindowController::logModel()
{
    if (!m_logModel)
        m_logModel = std::make_unique<ActivityLogViewModel>(m_log);
    return *m_logModel;
}

// The filter and tab are set before the window is made or brought to the front, so it opens on the
// right content.
void ActivityWindowController::show(const std::optional<ActivityFilter>& filter)
{
    if (filter) {
        logModel().setFilter(*filter);
        m_navigation.setTab(ActivityWindowNavigation::Tab::log);
    }
    if (!m_window)
        makeWindow();
    WindowFront::bring(*m_window);
}

// Needs just the model and doesn't open a window.
void ActivityWindowController::showLogFile()
{
    logModel().showLogFile();
}

// The window is shown first, so it exists by the time the model is told to ask for confirmation.
// The filter stays as it is.
void ActivityWindowController::clearLog()
{
    show(std::nullopt);
    m_navigation.setTab(ActivityWindowNavigation::Tab::log);
    logModel().setConfirmingClear(true);
}

void ActivityWindowController::makeWindow()
{
    m_window = std::make_unique<ActivityWindow>(m_navigation, logModel(), m_processesPage);
    // Placed before the signal is connected, so setting the geometry doesn't store it halfway;
    // place() stores the result itself.
    place();
    connect(m_window.get(), &ActivityWindow::frameChanged, this, &ActivityWindowController::remember);
}

void ActivityWindowController::place()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const std::optional<QString> stored = m_defaults.string(QLatin1String(SettingsKeys::activityWindowFrame));
    const std::optional<QRect> frame = stored ? PanelPlacement::frame(*stored) : std::nullopt;
    if (PanelPlacement::restoredTopLeft(frame, areas)) {
        // A stored size below the minimum is raised: 500 by 400 becomes 640 by 400.
        m_window->setGeometry(QRect(frame->topLeft(), frame->size().expandedTo(ActivityWindow::kMinimumSize)));
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_window->setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, ActivityWindow::kSize, screen->availableGeometry()));
    }
    // Set before remember(), which stores nothing until the window has been placed.
    m_placed = true;
    remember();
}

void ActivityWindowController::remember()
{
    if (m_placed)
        m_defaults.setString(QLatin1String(SettingsKeys::activityWindowFrame), PanelPlacement::frameText(m_window->geometry()));
}

} // namespace pm
