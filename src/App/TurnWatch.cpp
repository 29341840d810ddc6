/*
 * Measures how long the event loop stays away from a 2 ms timer and logs the long gaps.
 */
#include "App/TurnWatch.h"

#include <QLoggingCategory>

namespace pm {

namespace {

Q_LOGGING_CATEGORY(lcTurns, "parleyminder.app.turns", QtWarningMsg)

// Shorter turns are the timer's own jitter; a frame is 16 ms.
constexpr qint64 kSaidFromMs = 6;
constexpr int kTickMs = 2;

} // namespace

TurnWatch::TurnWatch(QObject* parent)
    : QObject(parent)
{
    // Checked once, so turning the category on later starts nothing.
    if (!lcTurns().isDebugEnabled())
        return;
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TurnWatch::tick);
    m_sinceTick.start();
    m_timer.start(kTickMs);
}

void TurnWatch::tick()
{
    // Reads the gap and starts the next one: 3 ms goes unsaid, 20 ms is logged.
    const qint64 gap = m_sinceTick.restart();
    if (gap >= kSaidFromMs)
        qCDebug(lcTurns, "turn of %lld ms ended at %lld ms", static_cast<long long>(gap),
                static_cast<long long>(m_sinceTick.msecsSinceReference()));
}

} // namespace pm
