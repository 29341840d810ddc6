/*
 * Derives the short display texts about a recording and its answer: title, date, duration and
 * usage. A date or duration that can't be determined becomes a fixed "unknown" phrase, while usage
 * figures that are absent are simply left out.
 */
#include "Analysis/RecordingAnalysis.h"

#include "Foundation/DateStyles.h"
#include "Foundation/FilePaths.h"
#include "Foundation/Graphemes.h"
#include "Foundation/Trimming.h"
#include "Models/ModelInfo.h"
#include "Platform/FileDates.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/Transcript.h"

#include <QLocale>

#include <cmath>

namespace pm {

namespace {

// A title that begins with the stamp new recordings are named with: "2025-03-04 10.30 ".
constexpr qsizetype kStampLength = 16;
// Must stay in step with kStampLength: "2025-03-04 10.30" is 16 characters.
const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH.mm");

struct Stamped {
    QDateTime date;
    QString rest;
};

// Read in the current time zone; the characters are grapheme clusters.
std::optional<Stamped> stamped(const QString& title)
{
    const QList<qsizetype> clusters = Graphemes::boundaries(title);
    // The boundaries number one more than the clusters. At least 18 clusters are needed: the
    // stamp, its space and one more, so a title that is only a stamp is kept whole instead of
    // becoming empty.
    if (clusters.size() - 1 <= kStampLength + 1)
        return std::nullopt;
    const qsizetype stampEnd = clusters.at(kStampLength);
    const qsizetype spaceEnd = clusters.at(kStampLength + 1);
    if (QStringView(title).sliced(stampEnd, spaceEnd - stampEnd) != u" ")
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(title.left(stampEnd), kStampFormat);
    if (!date.isValid())
        return std::nullopt;
    return Stamped{date, title.sliced(spaceEnd)};
}

QString dateText(const std::optional<QDateTime>& date)
{
    if (!date)
        return QStringLiteral("date unknown");
    return DateStyles::longDateShortTime(date->toLocalTime(), QLocale());
}

} // namespace

// A stamp in the title wins over the file's creation date and is cut from the title: "2025-03-04
// 10.30 Standup" gives "Standup" with the stamp's date. The file name stands in when the first
// header line is missing or blank.
RecordingAnalysis::TitleAndDate RecordingAnalysis::titleAndDate(const Transcript& transcript, const QString& audioURL)
{
    const bool hasTitleLine =
        !transcript.header.isEmpty() && !Trimming::trimmedOfSpacesAndTabs(transcript.header.first()).isEmpty();
    const QString title = hasTitleLine ? transcript.header.first() : FilePaths::nameWithoutExtension(audioURL);
    if (const std::optional<Stamped> stamp = stamped(title))
        return {stamp->rest, dateText(stamp->date)};
    return {title, dateText(FileDates::creationDate(audioURL))};
}

QString RecordingAnalysis::duration(const QString& audioURL)
{
    double seconds = 0;
    try {
        seconds = AudioSlicer::duration(audioURL);
    } catch (const std::exception&) {
        return QStringLiteral("duration unknown");
    }
    // The negated comparison also catches NaN, for which every ordering comparison is false.
    // Infinity has to go too, since it can't be rounded to an integer.
    if (!(seconds > 0) || !std::isfinite(seconds))
        return QStringLiteral("duration unknown");
    // The unit is chosen before rounding, so 59.7 seconds reads "60 s", while 89 seconds reads "1
    // min" and 90 reads "2 min".
    if (seconds < 60)
        return QString::number(std::llround(seconds)) + QStringLiteral(" s");
    return QString::number(std::llround(seconds / 60)) + QStringLiteral(" min");
}

std::optional<QString> RecordingAnalysis::usage(const TextResult& result)
{
    // For example, 12.4 seconds, 900 tokens in and 150 out, with no cost, give "12 s · 900 tokens
    // in · 150 out".
    QStringList parts;
    if (result.duration)
        parts.append(QString::number(std::llround(*result.duration)) + QStringLiteral(" s"));
    if (result.inputTokens)
        parts.append(QString::number(*result.inputTokens) + QStringLiteral(" tokens in"));
    if (result.outputTokens)
        parts.append(QString::number(*result.outputTokens) + QStringLiteral(" out"));
    if (result.cost)
        parts.append(ModelInfo::Price::money(*result.cost, QStringLiteral("USD")));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

} // namespace pm
