/*
 * Builds a window of two pages and keeps it in step with a navigation object that it doesn't own.
 * A click on a tab button just sets the tab there; the resulting tabChanged signal leads to
 * showTab(), which sets both buttons and the page. A tab chosen from outside the window takes the
 * same path.
 */
#include "UI/ActivityWindow.h"

#include "UI/ActivityLogView.h"
#include "UI/CloseKeys.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pm {

namespace {

// The fixed size policy keeps the buttons at their natural size, so the stretches on both sides
// centre them.
QPushButton* checkableButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

// The stack is created before the pages because it is their parent. Navigation and log model are
// kept or passed on by reference and have to outlive the window.
ActivityWindow::ActivityWindow(ActivityWindowNavigation& navigation, ActivityLogViewModel& logModel,
                               const std::function<QWidget*(QWidget* parent)>& processesPage)
    : QWidget(nullptr, Qt::Window)
    , m_navigation(navigation)
    , m_logButton(checkableButton(tr("Log"), this))
    , m_processesButton(checkableButton(tr("Audio Processes"), this))
    , m_pages(new QStackedWidget(this))
    , m_logView(new ActivityLogView(logModel, m_pages))
    , m_processes(processesPage ? processesPage(m_pages) : new QWidget(m_pages))
{
    setWindowTitle(tr("Activity"));
    CloseKeys::add(*this, CloseKeys::Keys::closeShortcutAndEscape);
    resize(kSize);
    auto* group = new QButtonGroup(this);
    // Exclusive, so a second click on the checked button can't uncheck it.
    group->setExclusive(true);
    group->addButton(m_logButton);
    group->addButton(m_processesButton);
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    tabs->addStretch(1);
    tabs->addWidget(m_logButton);
    tabs->addWidget(m_processesButton);
    tabs->addStretch(1);
    m_pages->addWidget(m_logView);
    m_pages->addWidget(m_processes);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(tabs);
    layout->addWidget(m_pages, 1);
    connect(m_logButton, &QPushButton::clicked, this,
            [this] { m_navigation.setTab(ActivityWindowNavigation::Tab::log); });
    connect(m_processesButton, &QPushButton::clicked, this,
            [this] { m_navigation.setTab(ActivityWindowNavigation::Tab::processes); });
    connect(&m_navigation, &ActivityWindowNavigation::tabChanged, this, &ActivityWindow::showTab);
    // The navigation may already stand on the other tab, and it signals only changes, so the first
    // state is read here.
    showTab();
    fitMinimumToContent();
}

// Takes the larger value in each direction: content that needs 700 by 300 gives a minimum of 700
// by 360.
void ActivityWindow::fitMinimumToContent()
{
    setMinimumSize(kMinimumSize.expandedTo(layout()->minimumSize()));
}

bool ActivityWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The bar's menus take the width of their current title.
    if (event->type() == QEvent::LayoutRequest)
        fitMinimumToContent();
    return handled;
}

QPushButton* ActivityWindow::tabButton(ActivityWindowNavigation::Tab tab) const
{
    return tab == ActivityWindowNavigation::Tab::log ? m_logButton : m_processesButton;
}

QWidget* ActivityWindow::currentPage() const
{
    return m_pages->currentWidget();
}

void ActivityWindow::showTab()
{
    const bool log = m_navigation.tab() == ActivityWindowNavigation::Tab::log;
    // setChecked() doesn't emit clicked, so updating the buttons doesn't set the tab again.
    m_logButton->setChecked(log);
    m_processesButton->setChecked(!log);
    m_pages->setCurrentWidget(log ? static_cast<QWidget*>(m_logView) : m_processes);
}

// Reported after the base class has run, like the resize below; a listener reads the frame from
// the window itself, as the signal carries none.
void ActivityWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Q_EMIT frameChanged();
}

void ActivityWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT frameChanged();
}

} // namespace pm
