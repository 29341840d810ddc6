#include "Transcription/TranscriptionService.h"

#include "Models/Route.h"
#include "Transcription/Transcript.h"

#include <QLocale>

#include <cmath>

namespace pm {

QString TranscriptionService::format(double seconds)
{
    constexpr double kRoundsToAMinute = 59.5;
    constexpr qint64 kMinutesPerHour = 60;
    if (seconds < kRoundsToAMinute)
        return QStringLiteral("%1 s").arg(std::llround(seconds));
    const qint64 minutes = std::llround(seconds / 60);
    if (minutes < kMinutesPerHour)
        return QStringLiteral("%1 min").arg(minutes);
    const qint64 hours = minutes / kMinutesPerHour;
    const qint64 rest = minutes % kMinutesPerHour;
    if (rest == 0)
        return QStringLiteral("%1 h").arg(hours);
    return QStringLiteral("%1 h %2 min").arg(hours).arg(rest);
}

QString TranscriptionService::headerLine(const TranscriptionOptions& options, double duration, int parts,
                                        const Clock& clock)
{
    const QString model = options.modelName.value_or(displayName(options.model.route, options.model.model));
    QStringList items{Transcript::signature() + QLatin1String(" and ") + model + QLatin1String(" via ") + title(options.model.route),
                      QLocale::c().toString(clock.now().toLocalTime().date(), QStringLiteral("d MMM yyyy")),
                      format(duration)};
    if (parts > 1)
        items.append(QStringLiteral("%1 parts").arg(parts));
    return items.join(Transcript::editNoteSeparator);
}

} // namespace pm
