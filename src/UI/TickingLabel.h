#pragma once
// A label whose text is a function of the time, recomputed against the injected clock once a
// second on the injected countdowns for as long as the label lives. Main thread.

#include "Foundation/Countdowns.h"

#include <QDateTime>
#include <QLabel>
#include <functional>

namespace pm {

class Clock;

class TickingLabel : public QLabel {
    Q_OBJECT

public:
    using Text = std::function<QString(const QDateTime& now)>;

    TickingLabel(Text text, Clock& clock, Countdowns::Start countdowns, QWidget* parent = nullptr);
    ~TickingLabel() override;

    // Recomputes the text now.
    void refresh();

private:
    void tick();

    Text m_text;
    Clock& m_clock;
    Countdowns::Start m_countdowns;
    Countdowns::Cancel m_next;
};

} // namespace pm
