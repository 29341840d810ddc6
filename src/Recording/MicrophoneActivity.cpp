#include "Recording/MicrophoneActivity.h"

#include "Foundation/JSONWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

const QString kIntervalsKey = QStringLiteral("i");
const QString kVersionKey = QStringLiteral("v");
constexpr int kVersion = 1;
constexpr double kHundredths = 100;

// A JSON number that is a whole number within the exactly representable range.
std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    constexpr double kLimit = 9007199254740992.0;  // 2^53
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > kLimit)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<MicrophoneActivity::Interval> pair(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    QList<qint64> numbers;
    for (const QJsonValue& element : array) {
        const std::optional<qint64> number = integer(element);
        if (!number)
            return std::nullopt;
        numbers.append(*number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    return MicrophoneActivity::Interval{numbers[0] / kHundredths, numbers[1] / kHundredths};
}

} // namespace

MicrophoneActivity::MicrophoneActivity(const QList<Interval>& intervals)
{
    QList<Interval> kept;
    for (const Interval& interval : intervals) {
        if (interval.end > interval.start)  // false for NaN too
            kept.append(interval);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Interval& a, const Interval& b) { return a.start < b.start; });
    for (const Interval& interval : kept) {
        if (!m_intervals.isEmpty() && m_intervals.last().end >= interval.start)
            m_intervals.last().end = std::max(m_intervals.last().end, interval.end);
        else
            m_intervals.append(interval);
    }
}

QList<MicrophoneActivity::Interval>::const_iterator MicrophoneActivity::firstEndingAfter(double time) const
{
    return std::upper_bound(m_intervals.cbegin(), m_intervals.cend(), time,
                            [](double t, const Interval& interval) { return t < interval.end; });
}

bool MicrophoneActivity::contains(double time) const
{
    const auto found = firstEndingAfter(time);
    return found != m_intervals.cend() && time >= found->start;
}

double MicrophoneActivity::coverage(double from, double to) const
{
    if (!(to > from) || m_intervals.isEmpty())
        return 0;
    double covered = 0;
    for (auto it = firstEndingAfter(from); it != m_intervals.cend() && it->start < to; ++it)
        covered += std::min(to, it->end) - std::max(from, it->start);
    return covered / (to - from);
}

QByteArray MicrophoneActivity::encoded() const
{
    QJsonArray pairs;
    for (const Interval& interval : m_intervals) {
        pairs.append(QJsonArray{static_cast<qint64>(std::llround(interval.start * kHundredths)),
                                static_cast<qint64>(std::llround(interval.end * kHundredths))});
    }
    return JSONWriter::write(QJsonObject{{kIntervalsKey, pairs}, {kVersionKey, kVersion}});
}

std::optional<MicrophoneActivity> MicrophoneActivity::fromData(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (integer(object.value(kVersionKey)) != kVersion || !object.value(kIntervalsKey).isArray())
        return std::nullopt;
    QList<Interval> intervals;
    for (const QJsonValue& element : object.value(kIntervalsKey).toArray()) {
        const std::optional<Interval> interval = pair(element);
        if (!interval)
            return std::nullopt;
        intervals.append(*interval);
    }
    return MicrophoneActivity(intervals);
}

} // namespace pm
