/*
 * Sets a timer symbol beside a countdown label that is given the end moment and the clock; the
 * badge itself keeps no time and reads its text back from that label.
 */
#include "MainWindow/Recorder/CountdownBadge.h"

#include "MainWindow/Toolkit/TranscriptionBadge.h"
#include "MainWindow/Toolkit/TranscriptionCountdown.h"
#include "UI/CaptionText.h"
#include "UI/Symbol.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pm {

namespace {

constexpr int kBadgeSymbolSize = 12;

} // namespace

CountdownBadge::CountdownBadge(const QDateTime& until, Clock& clock, Countdowns::Start countdowns, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    layout->addWidget(Symbol::label("timer"_symbol, secondary, kBadgeSymbolSize, this));
    // The wording comes from TranscriptionBadge::countdownText, passed as a function. The
    // countdowns parameter is moved from here, so it mustn't be used further down.
    m_seconds = new TranscriptionCountdown(until, &TranscriptionBadge::countdownText, clock, std::move(countdowns), this);
    CaptionText::style(m_seconds);
    layout->addWidget(m_seconds);
    setToolTip(tr("Transcription starts soon"));
}

QString CountdownBadge::text() const
{
    return m_seconds->text();
}

} // namespace pm
