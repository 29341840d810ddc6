/*
 * Filters the application's key events so that the focused control gets Space before any shortcut
 * does, and Return presses a focused button. Space is claimed at the ShortcutOverride stage, which
 * Qt sends before it tries shortcuts. Return is handled at the KeyPress stage, where it is
 * replaced by a Space press and release sent to the button.
 */
#include "UI/FocusedControlKeys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace pm {

namespace {

bool isPlain(const QKeyEvent& key)
{
    // The keypad flag is masked out, because the keypad's Enter carries it and should still count
    // as unmodified.
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A button pressed the way Space presses it: its own keys, menus and checks included.
void pressWithSpace(QWidget& button)
{
    // Both halves are needed, as a button goes down on the press and clicks on the release. They
    // pass through this filter again, which lets them by because their key is not Return.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&button, &press);
    QCoreApplication::sendEvent(&button, &release);
}

} // namespace

FocusedControlKeys::FocusedControlKeys(QObject* parent) : QObject(parent)
{
    // On the application object the filter sees events before the widgets they are meant for.
    qApp->installEventFilter(this);
}

FocusedControlKeys::~FocusedControlKeys()
{
    // Gone with the application, which has let go of its filters by then.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool FocusedControlKeys::takesSpace(const QWidget& control)
{
    if (!control.isEnabled())
        return false;
    if (qobject_cast<const QAbstractButton*>(&control) || qobject_cast<const QComboBox*>(&control)
        || qobject_cast<const QAbstractSpinBox*>(&control))
        return true;
    // A read-only field cannot type a space, so the key stays free for a shortcut; the text views
    // below follow the same rule.
    if (const auto* field = qobject_cast<const QLineEdit*>(&control))
        return !field->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&control))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&control))
        return !text->isReadOnly();
    return false;
}

bool FocusedControlKeys::pressesWithReturn(const QWidget& control, const QKeyEvent& key)
{
    const bool isReturn = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    // Auto-repeat is left out so that holding Return presses the button once. Check boxes and
    // radio buttons are left out too, so Return does not toggle them.
    return isReturn && isPlain(key) && !key.isAutoRepeat() && button && button->isEnabled() && control.hasFocus()
           && !qobject_cast<const QCheckBox*>(button) && !qobject_cast<const QRadioButton*>(button);
}

bool FocusedControlKeys::eventFilter(QObject* watched, QEvent* event)
{
    const bool isKey = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (!isKey || !watched->isWidgetType())
        return false;
    auto* control = static_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        if (key->key() != Qt::Key_Space || !isPlain(*key) || !takesSpace(*control))
            return false;
        // Accepting the override makes Qt deliver Space as an ordinary key press to the control
        // instead of running a shortcut. The key press that follows is not stopped here.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && pressesWithReturn(*control, *key)) {
        pressWithSpace(*control);
        // The Return is used up, so it does not travel on to a parent, such as a dialog that would
        // press its default button.
        return true;
    }
    return false;
}

} // namespace pm
