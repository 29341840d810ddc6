#include "UI/ViewModelBase.h"

namespace pm {

ViewModelBase::ViewModelBase(QObject* parent)
    : QObject(parent)
{
}

void ViewModelBase::invalidate()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &ViewModelBase::runPending, Qt::QueuedConnection);
}

void ViewModelBase::update()
{
    // A change made while the widgets are set asks for one more update.
    m_pending = false;
    if (recompute())
        Q_EMIT updated();
}

void ViewModelBase::runPending()
{
    if (m_pending)
        update();
}

} // namespace pm
