#pragma once
// A compact countdown: the symbol "timer" and the whole seconds left until a moment ("12 s"),
// redrawn every second on the injected clock. Owns its child labels. Main thread.

#include "Foundation/Countdowns.h"

#include <QDateTime>
#include <QWidget>

class QLabel;

namespace pm {

class Clock;

class CountdownBadge : public QWidget {
    Q_OBJECT

public:
    CountdownBadge(const QDateTime& until, Clock& clock, Countdowns::Start countdowns, QWidget* parent = nullptr);

    // The text shown now.
    QString text() const;

private:
    QLabel* m_seconds = nullptr;
};

} // namespace pm
