#pragma once
// The seconds left before a transcription starts, as a label redrawn once a second: the
// whole seconds rounded up, never below 0, passed through the given text. Owns its pending
// tick. Main thread only.

#include "UI/TickingLabel.h"

#include <QDateTime>
#include <functional>

namespace pm {

class TranscriptionCountdown : public TickingLabel {
    Q_OBJECT

public:
    using Text = std::function<QString(qint64 seconds)>;

    TranscriptionCountdown(const QDateTime& until, Text text, Clock& clock, Countdowns::Start countdowns,
                           QWidget* parent = nullptr);

    static qint64 secondsLeft(const QDateTime& until, const QDateTime& now);
};

} // namespace pm
