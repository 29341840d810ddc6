#pragma once
// What a sidebar row shows of its recording's transcription: a countdown, a running
// indicator, the failure triangle or the transcribed mark, with the tooltip and the
// accessibility label of each. A plain value; main thread (its texts are translated).

#include "App/AppModel.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <optional>

namespace pm {

struct TranscriptionBadge {
    Q_DECLARE_TR_FUNCTIONS(TranscriptionBadge)

public:
    enum class Kind { none, countdown, running, failed, transcribed };

    Kind kind = Kind::none;
    QDateTime until;          // countdown
    QString symbol;           // failed, transcribed
    QString toolTip;
    QString accessibleName;   // the countdown's is its text at the moment

    static TranscriptionBadge of(const std::optional<AppModel::TranscriptionState>& state, bool hasTranscript);
    // "12 s": the seconds left before the transcription starts.
    static QString countdownText(qint64 seconds);
    // The symbol's tint: orange for a failure, else the secondary text colour.
    QColor tint(const QColor& secondary) const;

    bool operator==(const TranscriptionBadge&) const = default;
};

} // namespace pm
