/*
 * Turns the level series of the tracks into stretches of speech, and answers questions about them.
 * detect() sets a silence floor and a leak factor, marks each frame as speech or not and collects
 * the runs, which smoothed() joins, filters and converts from frames to seconds. Both that path
 * and fromData() end in the constructor that sorts and merges, so m_intervals is ordered and
 * disjoint either way. contains() and coverage() depend on this order, because firstEndingAfter()
 * does a binary search.
 */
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
constexpr float kFloorFactor = 3;
constexpr float kHighestFloor = 0.1f;
constexpr float kLowestFloor = 0.00316f;   // about -50 dBFS
constexpr double kShortestCoupling = 0.5;   // seconds of audible system audio
constexpr float kLeakMargin = 2;
constexpr double kLongestPause = 0.3;
constexpr double kShortestRun = 0.2;

// The element a full sort would put at `index`.
float nth(std::vector<float> values, size_t index)
{
    // Works on its own copy, because nth_element reorders what it is given. The index must be
    // below the size, so callers rule out an empty list first.
    std::nth_element(values.begin(), values.begin() + qsizetype(index), values.end());
    return values[index];
}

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
        // Must go before the sort: a NaN start would break the ordering that the sort needs.
        if (interval.end > interval.start)  // false for NaN too
            kept.append(interval);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Interval& a, const Interval& b) { return a.start < b.start; });
    for (const Interval& interval : kept) {
        // Only the last interval can meet the next one, since starts ascend. The larger end is
        // kept because an interval may lie inside the one before it: [1, 5) and [2, 3) give [1,
        // 5), while [1, 2) and [2, 3) give [1, 3).
        if (!m_intervals.isEmpty() && m_intervals.last().end >= interval.start)
            m_intervals.last().end = std::max(m_intervals.last().end, interval.end);
        else
            m_intervals.append(interval);
    }
}

QList<MicrophoneActivity::Interval>::const_iterator MicrophoneActivity::firstEndingAfter(double time) const
{
    // Disjoint intervals sorted by start are sorted by end as well, which the binary search needs.
    // An end equal to the time doesn't count, as ends are exclusive.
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
    // Each overlap is clipped to the range. For [1, 2) and [3, 5) asked from 1.5 to 4, it adds 0.5
    // and 1, and 1.5 / 2.5 gives 0.6.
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
    // A missing or fractional version gives no integer, which differs from kVersion and is refused
    // too.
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

float MicrophoneActivity::floor(std::span<const float> levels)
{
    if (levels.empty())
        return kLowestFloor;
    // With fewer than ten levels the index is 0, the quietest frame. A tenth percentile of 0.005
    // gives a floor of 0.015; 0.05 would give 0.15 and is capped at 0.1.
    const float tenth = nth(std::vector<float>(levels.begin(), levels.end()), levels.size() / 10);
    return std::max(std::min(kFloorFactor * tenth, kHighestFloor), kLowestFloor);
}

float MicrophoneActivity::coupling(std::span<const float> microphone, std::span<const float> system, double frameDuration)
{
    if (system.empty())
        return 0;
    const float systemFloor = floor(system);
    std::vector<float> ratios;
    const size_t shared = std::min(microphone.size(), system.size());
    for (size_t i = 0; i < shared; ++i) {
        // The floor is above zero, so this test also keeps silent frames out of the division.
        if (system[i] > systemFloor)
            ratios.push_back(microphone[i] / system[i]);
    }
    if (double(ratios.size()) * frameDuration < kShortestCoupling)
        return 0;
    // Taken before the call, as the list is moved away in the same argument list.
    const size_t middle = ratios.size() / 2;
    return nth(std::move(ratios), middle);
}

MicrophoneActivity MicrophoneActivity::detect(std::span<const float> microphone,
                                              std::optional<std::span<const float>> system, double frameDuration)
{
    if (microphone.empty() || !(frameDuration > 0))
        return {};
    const float silenceFloor = floor(microphone);
    const float leak = system ? kLeakMargin * coupling(microphone, *system, frameDuration) : 0;
    std::vector<Run> runs;
    std::optional<qint64> first;
    for (size_t i = 0; i < microphone.size(); ++i) {
        // Past the end of a shorter system series nothing counts as heard, and the silence floor
        // alone decides. With a coupling of 0.25 the leak is 0.5, so system audio at 0.2 needs a
        // microphone level above 0.1.
        const float heard = system && i < system->size() ? (*system)[i] : 0;
        const bool active = microphone[i] > silenceFloor && microphone[i] > heard * leak;
        if (active && !first) {
            first = qint64(i);
        } else if (!active && first) {
            runs.push_back({*first, qint64(i)});
            first.reset();
        }
    }
    if (first)
        runs.push_back({*first, qint64(microphone.size())});
    return smoothed(runs, frameDuration);
}

MicrophoneActivity MicrophoneActivity::smoothed(const std::vector<Run>& runs, double frameDuration)
{
    // With frames of 0.1 s, join is 3 and shortest is 2. Joining comes before the length test:
    // runs [0, 1) and [2, 3) become [0, 3) and are kept, though each alone would be dropped.
    const qint64 join = std::llround(kLongestPause / frameDuration);
    const qint64 shortest = std::llround(kShortestRun / frameDuration);
    std::vector<Run> joined;
    for (const Run& run : runs) {
        if (!joined.empty() && run.first - joined.back().end < join)
            joined.back().end = run.end;
        else
            joined.push_back(run);
    }
    QList<Interval> intervals;
    for (const Run& run : joined) {
        if (run.end - run.first >= shortest)
            intervals.append({double(run.first) * frameDuration, double(run.end) * frameDuration});
    }
    return MicrophoneActivity(intervals);
}

} // namespace pm
