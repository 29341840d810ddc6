#pragma once
// How an object hears of a change it follows: a source connects the follower's callback to a
// signal, for as long as the follower lives; and a change a check announces by hand. Owns
// nothing but its signal; main thread.

#include <QObject>
#include <functional>

namespace pm {

class ChangeSignal : public QObject {
    Q_OBJECT

public:
    // Connects `changed` to the change with `receiver` as its context; the connection, to end
    // it sooner.
    using Source = std::function<QMetaObject::Connection(QObject* receiver, std::function<void()> changed)>;

    // The sender's signal; its arguments, if any, are not passed on.
    template <typename Sender, typename Signal>
    static Source of(const Sender* sender, Signal signal)
    {
        return [sender, signal](QObject* receiver, std::function<void()> changed) {
            return QObject::connect(sender, signal, receiver, std::move(changed));
        };
    }

    using QObject::QObject;

    Source source() const { return of(this, &ChangeSignal::changed); }
    void fire() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

} // namespace pm
