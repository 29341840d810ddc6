#pragma once
// What a view model says of one button: whether it can be pressed, and its help text, which
// says why not when it can't. Main thread.

#include <QString>

class QWidget;

namespace pm {

struct ControlState {
    bool enabled = false;
    QString help;

    void applyTo(QWidget* control) const;
    bool operator==(const ControlState&) const = default;
};

} // namespace pm
