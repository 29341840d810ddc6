#include "UI/StatusBadge.h"

#include "UI/ActivityDot.h"
#include "UI/OneAccessibleElement.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pm {

StatusBadge::StatusBadge(const QString& title, bool isOn, QWidget* parent)
    : QWidget(parent)
    , m_dot(new ActivityDot(isOn, this))
    , m_title(new QLabel(this))
{
    OneAccessibleElement::install(staticMetaObject.className());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title, 0, Qt::AlignVCenter);
    set(title, isOn);
}

QString StatusBadge::title() const
{
    return m_title->text();
}

bool StatusBadge::isOn() const
{
    return m_dot->isOn();
}

void StatusBadge::set(const QString& title, bool isOn)
{
    m_dot->setOn(isOn);
    m_title->setText(title);
    setAccessibleName(title);
}

} // namespace pm
