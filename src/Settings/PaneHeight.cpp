/*
 * Keeps one optional height, stored before the signal so that slots read the new one.
 */
#include "Settings/PaneHeight.h"

namespace pm {

PaneHeight::PaneHeight(QObject* parent)
    : QObject(parent)
{
}

void PaneHeight::setValue(std::optional<int> value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

} // namespace pm
