#include "UI/FloatingPanel.h"

#include "UI/AllWorkspaces.h"
#include "UI/PanelSurface.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace pm {

FloatingPanel::FloatingPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::NoFocus);
    // Keys and clicks land on the panel's widgets, which see them before the panel does.
    watch(*this);
}

void FloatingPanel::setFloating(bool floating)
{
    m_floating = floating;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == floating)
        return;
    const bool visible = isVisible();
    // Changing a window's flags hides it.
    setWindowFlag(Qt::WindowStaysOnTopHint, floating);
    if (visible)
        show();
}

void FloatingPanel::watch(QWidget& widget)
{
    widget.installEventFilter(this);
    const QList<QWidget*> inside = widget.findChildren<QWidget*>();
    for (QWidget* child : inside)
        child->installEventFilter(this);
}

void FloatingPanel::letGo(QObject& object)
{
    // Only QObject's own calls: a child that is being deleted is no widget any more.
    object.removeEventFilter(this);
    const QList<QObject*> inside = object.findChildren<QObject*>();
    for (QObject* child : inside)
        child->removeEventFilter(this);
}

bool FloatingPanel::isInside(QObject* watched) const
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window() == this;
}

bool FloatingPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watch(*static_cast<QWidget*>(child));
        break;
    case QEvent::ChildRemoved:
        letGo(*static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::KeyPress:
        if (onEscape && isInside(watched) && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            onEscape();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (!m_floating && onClickWhileBehind && isInside(watched)
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            onClickWhileBehind();
        break;
    default:
        break;
    }
    return false;
}

void FloatingPanel::mousePressEvent(QMouseEvent* event)
{
    // Reached by presses that no control took: the background, the header's texts.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FloatingPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PanelSurface::paint(painter, QRectF(rect()), palette());
}

void FloatingPanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Q_EMIT frameChanged(geometry());
}

void FloatingPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT frameChanged(geometry());
}

void FloatingPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once mapped: a change of flags can give the panel a new native window as it shows.
    QMetaObject::invokeMethod(this, [this] { AllWorkspaces::request(*this); }, Qt::QueuedConnection);
}

} // namespace pm
