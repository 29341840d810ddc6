#pragma once
// How the app model and its state parts publish a value: it takes the new value and, only when
// it changed, emits the value's own signal and then the owner's changed(). Main thread.

#include <QObject>

namespace pm {

template <typename Owner, typename T>
void publishValue(Owner& owner, T& field, const T& value, void (Owner::*valueChanged)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(owner.*valueChanged)();
    Q_EMIT owner.changed();
}

} // namespace pm
