#include "UI/FocusFrame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPen>
#include <QRadioButton>
#include <QTextEdit>

namespace pm::FocusFrame {

namespace {

// A list drawn without a frame shows nothing of its focus but the current row, which a
// selection set by the program leaves unmarked, and a text view's frame shows none at all but
// the blinking caret: their viewports get the frame.
const QAbstractScrollArea* unmarkedViewOf(const QObject* viewport)
{
    const auto* view = qobject_cast<const QAbstractScrollArea*>(viewport->parent());
    if (!view || view->viewport() != viewport)
        return nullptr;
    const bool list = qobject_cast<const QAbstractItemView*>(view) && view->frameShape() == QFrame::NoFrame;
    const bool text = qobject_cast<const QTextEdit*>(view) || qobject_cast<const QPlainTextEdit*>(view);
    return list || text ? view : nullptr;
}

bool drawsFrame(const QObject* object)
{
    if (const QAbstractScrollArea* view = unmarkedViewOf(object))
        return view->hasFocus();
    const auto* button = qobject_cast<const QAbstractButton*>(object);
    return button && !qobject_cast<const QCheckBox*>(button) && !qobject_cast<const QRadioButton*>(button)
           && button->hasFocus();
}

class Painter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !drawsFrame(watched))
            return false;
        auto* button = static_cast<QWidget*>(watched);
        // The control paints itself first; the frame goes over what it drew.
        static_cast<QObject*>(button)->event(event);
        QPainter painter(button);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(button->palette().color(QPalette::Active, QPalette::Highlight), kWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal inset = kWidth / 2.0;
        painter.drawRoundedRect(QRectF(button->rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
        return true;
    }
};

} // namespace

void install()
{
    static Painter* painter = [] {
        auto* made = new Painter(qApp);
        qApp->installEventFilter(made);
        // A focus change repaints only what the style thinks changed.
        QObject::connect(qApp, &QApplication::focusChanged, made, [](QWidget* old, QWidget* now) {
            for (QWidget* widget : {old, now}) {
                if (qobject_cast<QAbstractButton*>(widget))
                    widget->update();
                else if (auto* view = qobject_cast<QAbstractScrollArea*>(widget))
                    view->viewport()->update();
            }
        });
        return made;
    }();
    Q_UNUSED(painter);
}

} // namespace pm::FocusFrame
