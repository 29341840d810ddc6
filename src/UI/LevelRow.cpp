/*
 * Lays out one line of icon, title or caller's control, and level meter. The constructor builds
 * the widgets and hands over to setTitle(), which keeps the visible text and the accessible names
 * in step on later changes too.
 */
#include "UI/LevelRow.h"

#include "UI/LevelMeter.h"
#include "UI/Symbol.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pm {

LevelRow::LevelRow(const QString& kind, const QString& title, const QString& systemImage, QWidget* control,
                   QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_meter(new LevelMeter(this))
    , m_hasControl(control != nullptr)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* icon = Symbol::label(systemImage, palette().color(QPalette::PlaceholderText), 12, this);
    icon->setFixedWidth(14);
    layout->addWidget(icon);
    if (control) {
        // The row becomes the control's parent and so deletes it; the fixed width equals the title
        // label's, which lines up the meters of both kinds of row.
        control->setParent(this);
        control->setFixedWidth(kTitleWidth);
        layout->addWidget(control);
    } else {
        m_title = new QLabel(this);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setFixedWidth(kTitleWidth);
        layout->addWidget(m_title);
    }
    layout->addWidget(m_meter, 1);
    setTitle(title);
}

// A title equal to the kind is not read out twice.
QString LevelRow::accessibilityLabel(const QString& kind, const QString& title)
{
    //: A level meter: %1 the measured thing, %2 the microphone's name
    return title == kind ? kind : tr("%1: %2").arg(kind, title);
}

void LevelRow::setTitle(const QString& title)
{
    const QString label = accessibilityLabel(m_kind, title);
    if (m_title) {
        // Only the visible text is shortened; the accessible names carry the full title.
        m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, kTitleWidth));
        setAccessibleName(label);
    }
    m_meter->setAccessibleName(label);
}

} // namespace pm
