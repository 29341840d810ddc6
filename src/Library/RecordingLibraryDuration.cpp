// The durations of recordings: read from the audio, and written as clock-style text.
#include "Library/RecordingLibrary.h"

#include "Platform/AudioFile/AudioDuration.h"

#include <cmath>
#include <limits>

namespace pm {

std::optional<double> RecordingLibrary::readDuration(const QString& path)
{
    return AudioDuration::read(path);
}

QString RecordingLibrary::formatDuration(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("0:00");
    // Far beyond any recording; clamped so the conversion stays defined.
    constexpr double kLargest = double(std::numeric_limits<qint64>::max() / 2);
    const qint64 whole = qint64(std::floor(std::min(seconds, kLargest)));
    if (whole > 3599)
        return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

} // namespace pm
