/*
 * Gives the ticking label a closure that turns the current time into seconds left and words them
 * with the given text; the closure holds its own copies of both.
 */
#include "MainWindow/Toolkit/TranscriptionCountdown.h"

#include "Foundation/DurationText.h"

namespace pm {

TranscriptionCountdown::TranscriptionCountdown(const QDateTime& until, Text text, Clock& clock,
                                               Countdowns::Start countdowns, QWidget* parent)
    : TickingLabel([until, text = std::move(text)](const QDateTime& now) { return text(secondsLeft(until, now)); },
                   clock, std::move(countdowns), parent)
{
}

qint64 TranscriptionCountdown::secondsLeft(const QDateTime& until, const QDateTime& now)
{
    // The arguments change places here: now first, then the deadline.
    return DurationText::secondsLeft(now, until);
}

} // namespace pm
