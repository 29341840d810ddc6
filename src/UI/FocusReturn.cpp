#include "UI/FocusReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>

namespace pm::FocusReturn {

namespace {

struct Opener {
    QPointer<QWidget> control;
    QPointer<QWidget> window;
};

void giveBack(const Opener& opener)
{
    // Another dialog opened meanwhile has the keyboard now.
    if (QApplication::activeModalWidget())
        return;
    QWidget* target = opener.control && opener.control->isVisible() && opener.control->isEnabled()
                          ? opener.control.data()
                          : opener.window.data();
    if (!target || !target->window()->isVisible())
        return;
    target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

class Keeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType())
            keepWithSheet(*static_cast<QWidget*>(watched));
        const bool shown = event->type() == QEvent::Show;
        if ((!shown && event->type() != QEvent::Hide) || event->spontaneous())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        if (shown) {
            remember(*dialog);
            // The keys go to the dialog that opened, also where no window manager gives it them.
            QTimer::singleShot(0, dialog, [dialog] {
                if (dialog->isVisible() && !dialog->testAttribute(Qt::WA_ShowWithoutActivating))
                    dialog->activateWindow();
            });
        }
        else if (const auto found = m_openers.constFind(dialog); found != m_openers.constEnd()) {
            const Opener opener = *found;
            m_openers.erase(found);
            // After the platform has taken the closed dialog's activation away.
            QTimer::singleShot(0, this, [opener] { giveBack(opener); });
        }
        return false;
    }

private:
    // A window that a dialog blocks, made active (a menu closing, a late activation), hands the
    // keys on to the dialog, as a window manager does for its modal windows.
    static void keepWithSheet(QWidget& window)
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!window.isWindow() || !modal || modal == &window || !modal->isVisible())
            return;
        const bool blocks = modal->windowModality() == Qt::ApplicationModal
                            || (modal->parentWidget() && modal->parentWidget()->window() == &window);
        if (blocks)
            QTimer::singleShot(0, modal, [modal] { modal->activateWindow(); });
    }

    void remember(QDialog& dialog)
    {
        QWidget* focused = QApplication::focusWidget();
        if (focused && dialog.isAncestorOf(focused))
            return;
        QWidget* parent = dialog.parentWidget();
        if (!m_openers.contains(&dialog))
            connect(&dialog, &QObject::destroyed, this, [this, key = static_cast<QObject*>(&dialog)] { m_openers.remove(key); });
        m_openers.insert(&dialog, {focused, parent ? parent->window() : (focused ? focused->window() : nullptr)});
    }

    QHash<QObject*, Opener> m_openers;
};

} // namespace

void install()
{
    static const bool installed = [] {
        qApp->installEventFilter(new Keeper(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace pm::FocusReturn
