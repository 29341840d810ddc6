#include "UI/ContentSlot.h"

#include <QBoxLayout>

namespace pm {

ContentSlot::ContentSlot(QBoxLayout* layout)
    : m_layout(new QVBoxLayout)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_layout);
}

ContentSlot::~ContentSlot() = default;

void ContentSlot::set(QWidget* widget)
{
    if (m_widget) {
        m_widget->hide();
        m_layout->removeWidget(m_widget);
        // Kept in its parent until deleted, so that nothing of it outlives the view.
        m_widget->deleteLater();
    }
    m_widget = widget;
    if (!widget)
        return;
    m_layout->addWidget(widget);
    // A layout shows a child added to a visible parent only later, from the event loop.
    widget->show();
}

} // namespace pm
