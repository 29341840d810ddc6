#pragma once
// The update of a view model (ViewModel.h): a change of any input asks for it, and it runs
// once the event loop turns, however many changes came in that turn. A queued call rather
// than a timer, so that it runs in the very next turn on a loaded machine too. Main thread.

#include <QObject>

namespace pm {

class ViewModelBase : public QObject {
    Q_OBJECT

public:
    // Each emission of `changed` by `input` asks for an update.
    template <typename Input, typename Signal>
    void follow(const Input* input, Signal changed)
    {
        connect(input, changed, this, &ViewModelBase::invalidate);
    }

    // An input changed: the values are computed again once the event loop turns.
    void invalidate();
    // Computes the values now, for an input that reports no change (read as its view opens).
    void update();

Q_SIGNALS:
    // An update changed values and set the widgets bound to them.
    void updated();

protected:
    explicit ViewModelBase(QObject* parent = nullptr);
    // Computes the values and applies the parts that changed; true when any did.
    virtual bool recompute() = 0;

private:
    void runPending();

    bool m_pending = false;
};

} // namespace pm
