#pragma once
// Space and Return for the control that has the keyboard focus, in every window. Space goes
// to a control that takes it itself (a button or check box presses, a combo box opens, a text
// field types it) before a window-wide shortcut on Space (Play/Pause) sees it: the control
// claims the key as a text field claims its letters; other controls claim it themselves when
// they use it. Return on a focused button presses that button, as Space does, also outside a
// dialog and also a dialog's Cancel; elsewhere Return stays the default button's. Owns one
// application-wide event filter; main thread.

#include <QObject>

class QKeyEvent;
class QWidget;

namespace pm {

class FocusedControlKeys : public QObject {
    Q_OBJECT

public:
    // Watches the application's events for as long as it lives.
    explicit FocusedControlKeys(QObject* parent = nullptr);
    ~FocusedControlKeys() override;

    static bool takesSpace(const QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool pressesWithReturn(const QWidget& control, const QKeyEvent& key);
};

} // namespace pm
