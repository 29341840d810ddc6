#include "UI/ActivityLogView.h"

#include "Platform/Symbols/SymbolName.h"
#include "UI/ActivityList.h"
#include "UI/ActivityLogBar.h"
#include "UI/ActivityLogViewModel.h"
#include "UI/EmptyStateView.h"

#include <QFrame>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pm {

ActivityLogView::ActivityLogView(ActivityLogViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_bar(new ActivityLogBar(viewModel, this))
    , m_pages(new QStackedWidget(this))
    , m_list(new ActivityList(viewModel, m_pages))
    , m_noActivity(new EmptyStateView("list.bullet.rectangle"_symbol, tr("No Activity Yet"),
                                      tr("Calls, recordings and transcriptions will be listed here."), m_pages))
    , m_noMatch(new EmptyStateView("line.3.horizontal.decrease.circle"_symbol, tr("No Matching Activity"),
                                   tr("No entry matches the search and filters."), m_pages))
{
    m_noMatch->addButton(tr("Show All"), [this] { m_viewModel.setFilter({}); });
    m_pages->addWidget(m_noActivity);
    m_pages->addWidget(m_list);
    m_pages->addWidget(m_noMatch);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(divider);
    layout->addWidget(m_pages, 1);
    connect(&m_viewModel, &ActivityLogViewModel::logEmptyChanged, this, &ActivityLogView::showContent);
    connect(&m_viewModel, &ActivityLogViewModel::visibleEntriesChanged, this, &ActivityLogView::showContent);
    connect(&m_viewModel, &ActivityLogViewModel::confirmingClearChanged, this, &ActivityLogView::followConfirming);
    showContent();
}

QWidget* ActivityLogView::content() const
{
    return m_pages->currentWidget();
}

void ActivityLogView::showContent()
{
    if (m_viewModel.isLogEmpty())
        m_pages->setCurrentWidget(m_noActivity);
    else if (!m_viewModel.visibleEntries().isEmpty())
        m_pages->setCurrentWidget(m_list);
    else
        m_pages->setCurrentWidget(m_noMatch);
}

void ActivityLogView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followConfirming();
}

void ActivityLogView::followConfirming()
{
    // A confirmation asked for before the window showed opens once it does.
    if (!m_viewModel.isConfirmingClear() || m_confirmation || !isVisible())
        return;
    auto* box = new QMessageBox(this);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(tr("Clear the activity log?"));
    box->setTextFormat(Qt::PlainText);
    box->setText(tr("Clear the activity log?"));
    box->setInformativeText(tr("All entries are deleted, including the log files. This can't be undone."));
    box->setWindowModality(Qt::WindowModal);
    QPushButton* clear = box->addButton(tr("Clear"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::finished, this, [this, box, clear] {
        const bool clears = box->clickedButton() == clear;
        m_confirmation = nullptr;
        box->deleteLater();
        if (clears)
            m_viewModel.clear();
        m_viewModel.setConfirmingClear(false);
    });
    m_confirmation = box;
    box->open();
}

} // namespace pm
