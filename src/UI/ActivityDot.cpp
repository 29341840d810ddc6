/*
 * Shows a flag as a symbol in a label; the constructor and setOn both draw through showState, so
 * picture and accessible name change together.
 */
#include "UI/ActivityDot.h"

#include "UI/Symbol.h"
#include "UI/SystemColors.h"

namespace pm {

ActivityDot::ActivityDot(bool isOn, QWidget* parent)
    : QLabel(parent)
    , m_isOn(isOn)
{
    setAlignment(Qt::AlignCenter);
    setFixedSize(kSize + 2, kSize + 2);
    // Called directly, as setOn would return early: m_isOn already holds the state.
    showState();
}

void ActivityDot::setOn(bool isOn)
{
    if (isOn == m_isOn)
        return;
    m_isOn = isOn;
    showState();
}

QString ActivityDot::systemImage(bool isOn)
{
    return isOn ? "circle.fill"_symbol : "circle"_symbol;
}

QString ActivityDot::accessibilityLabel(bool isOn)
{
    return isOn ? tr("Active") : tr("Inactive");
}

void ActivityDot::showState()
{
    const QColor color = m_isOn ? SystemColors::green() : palette().color(QPalette::PlaceholderText);
    Symbol::show(this, systemImage(m_isOn), color, kSize);
    setAccessibleName(accessibilityLabel(m_isOn));
}

} // namespace pm
