#pragma once
// Notes which parts of a view model's values were applied, in the order of their bindings,
// as a widget bound to each part would see them; and how many updates the view model made.
// Main thread.

#include "UI/ViewModel.h"

#include <QCoreApplication>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <utility>

namespace pm::test {

template <typename Values>
class PartSpy {
public:
    explicit PartSpy(ViewModel<Values>& values)
        : m_values(values)
        , m_updates(&values, &ViewModelBase::updated)
    {
    }

    template <typename Part>
    PartSpy& watch(const QString& name, Part Values::*part)
    {
        m_values.bind(&m_context, part, [this, name](const Part&) { m_applied.append(name); });
        return *this;
    }

    // The parts applied since the last look.
    QStringList applied() { return std::exchange(m_applied, {}); }
    // The updates made since the last look.
    qsizetype updates()
    {
        const qsizetype count = m_updates.count();
        m_updates.clear();
        return count;
    }
    void forget()
    {
        m_applied.clear();
        m_updates.clear();
    }

private:
    ViewModel<Values>& m_values;
    QObject m_context;
    QSignalSpy m_updates;
    QStringList m_applied;
};

// One turn of the event loop.
inline void turn()
{
    QCoreApplication::processEvents();
}

} // namespace pm::test
