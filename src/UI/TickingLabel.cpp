#include "UI/TickingLabel.h"

#include "Foundation/Clock.h"

#include <QPointer>

namespace pm {

TickingLabel::TickingLabel(Text text, Clock& clock, Countdowns::Start countdowns, QWidget* parent)
    : QLabel(parent)
    , m_text(std::move(text))
    , m_clock(clock)
    , m_countdowns(countdowns ? std::move(countdowns) : Countdowns::timers(this))
{
    refresh();
    tick();
}

TickingLabel::~TickingLabel()
{
    if (m_next)
        m_next();
}

void TickingLabel::refresh()
{
    setText(m_text(m_clock.now()));
}

void TickingLabel::tick()
{
    QPointer<TickingLabel> self(this);
    m_next = m_countdowns(1.0, [self] {
        if (!self)
            return;
        self->refresh();
        self->tick();
    });
}

} // namespace pm
