/*
 * Runs hand-made level series and literal intervals through MicrophoneActivity and compares the
 * outcome with expected pairs of seconds. For a detection case, levels() builds the series,
 * detect() turns it into an activity and mismatch() gives either nothing or the text of the
 * failure line. The detection cases and the checks of the value share one Checks object, so they
 * end in one count and one exit status. describe(), mismatch() and level() are also what the
 * checks of written tracks use to compare and print.
 */
#include "SelfTests/Synthetic/RecordingChecks.h"

#include "Foundation/DoubleText.h"
#include "SelfTests/Frame/Checks.h"

#include <QStringList>
#include <cmath>

namespace pm::RecordingChecks {

namespace {

// Seconds per level. levels() and detect() must agree on it, or every expected time would be
// scaled; at 0.02 s a series of 3 s has 150 values.
constexpr double kFrame = 0.02;
// Three frames of slack at each end of an interval, so an edge found a frame or two off still
// matches.
constexpr double kTolerance = 0.06;

QString pair(double start, double end)
{
    return QLatin1Char('[') + DoubleText::text(start) + QStringLiteral(", ") + DoubleText::text(end) + QLatin1Char(']');
}

double millisecond(double seconds)
{
    // For display: a time such as 1.0249999 prints as 1.025. Comparisons use the unrounded times.
    return std::round(seconds * 1000) / 1000;
}

struct DetectionCase {
    QString description;
    std::vector<float> microphone;
    // None means that no system track exists, which is a different case from a track of zeros, as
    // in the first case below.
    std::optional<std::vector<float>> system;
    Pairs expected;
};

QList<DetectionCase> detectionCases()
{
    // The single-precision number nearest to 0.01.
    constexpr float kNoise = 0.01f;
    // In the smoothing case the gap from 1.5 to 1.7 is 200 ms and is closed, while the one from
    // 2.2 to 2.6 is 400 ms and stays. The burst from 0.5 to 0.6 lasts 100 ms, lies 400 ms from its
    // neighbour and so is dropped. The whisper's level of 0.002 is about -54 dBFS. In the speakers
    // case the leak is a tenth of the system level and the voice half of it.
    return {
        {QStringLiteral("headphones: the floor alone, the system audio heard by nobody's microphone"),
         levels(3, 0, {{1.0, 2.0, 0.1f}}), levels(3, 0, {{0, 3, 0}}), {{1.0, 2.0}}},
        {QStringLiteral("no system track at all"), levels(3, 0, {{1.0, 2.0, 0.1f}}), std::nullopt, {{1.0, 2.0}}},
        {QStringLiteral("speakers: the leak is told from the person's voice"),
         levels(5, 0, {{0, 3.0, 0.02f}, {2.0, 2.5, 0.1f}, {3.0, 4.0, 0.1f}}), levels(5, 0, {{0, 3.0, 0.2f}}),
         {{2.0, 2.5}, {3.0, 4.0}}},
        {QStringLiteral("a noisy room: the floor rises above the noise"), levels(3, kNoise, {{1.0, 2.0, 0.1f}}),
         std::nullopt, {{1.0, 2.0}}},
        {QStringLiteral("a noisy room with nobody speaking"), levels(3, kNoise, {}), std::nullopt, {}},
        {QStringLiteral("a whisper under \u221250 dBFS is silence"), levels(3, 0, {{1.0, 2.0, 0.002f}}), std::nullopt,
         {}},
        {QStringLiteral("smoothing: joined under 300 ms, dropped under 200 ms"),
         levels(3, 0, {{0.5, 0.6, 0.1f}, {1.0, 1.5, 0.1f}, {1.7, 2.2, 0.1f}, {2.6, 3.0, 0.1f}}), std::nullopt,
         {{1.0, 2.2}, {2.6, 3.0}}},
        {QStringLiteral("a short word 250 ms long is kept"), levels(3, 0, {{1.0, 1.25, 0.1f}}), std::nullopt,
         {{1.0, 1.25}}},
        {QStringLiteral("nothing recorded"), {}, std::nullopt, {}},
    };
}

void checkDetection(const SelfTest::Checks& checks)
{
    for (const DetectionCase& each : detectionCases()) {
        // The span borrows the vector held by the case, which lives as long as the loop. An absent
        // track stays none and isn't turned into an empty span.
        std::optional<std::span<const float>> system;
        if (each.system)
            system = std::span<const float>(*each.system);
        const MicrophoneActivity activity = MicrophoneActivity::detect(each.microphone, system, kFrame);
        const std::optional<QString> text = mismatch(activity, each.expected);
        // The lambda dereferences text, so it may run only when there is a mismatch.
        checks.check(!text, each.description, [&text] { return *text; });
    }
}

// The value itself.
void checkValue(const SelfTest::Checks& checks)
{
    // Given out of order and touching at 2.0: the value must sort them and join the two that touch
    // into 1.02 to 2.5.
    const MicrophoneActivity a({{3.0, 3.2}, {1.02, 2.0}, {2.0, 2.5}});
    checks.check(a.intervals() == QList<MicrophoneActivity::Interval>{{1.02, 2.5}, {3.0, 3.2}},
                 QStringLiteral("intervals not merged in order"), [&a] { return describe(a); });
    const QByteArray encoded = a.encoded();
    // Exact equality can be asked for because these times are whole hundredths, the precision of
    // the encoding.
    checks.check(MicrophoneActivity::fromData(encoded) == a, QStringLiteral("encoding doesn't round-trip"),
                 [&encoded] { return QString::fromUtf8(encoded); });
    // Hundredths to the nearest, halves away from zero: 112.5 and 325.6 hundredths.
    const QByteArray rounded = MicrophoneActivity({{1.125, 2.5}, {3.256, 3.5}}).encoded();
    // The bytes are compared whole, so the order of the keys and the absence of spaces count too.
    const bool encodedHolds = encoded == R"({"i":[[102,250],[300,320]],"v":1})";
    checks.check(encodedHolds && rounded == R"({"i":[[113,250],[326,350]],"v":1})",
                 QStringLiteral("encoded as ") + QString::fromUtf8(encodedHolds ? rounded : encoded));
    checks.check(!MicrophoneActivity::fromData(R"({"v":2,"i":[[0,100]]})"), QStringLiteral("a later version was read"));
    checks.check(!MicrophoneActivity::fromData("nonsense"), QStringLiteral("nonsense was read"));
    checks.check(!MicrophoneActivity::fromData(R"({"v":1,"i":[[0]]})"), QStringLiteral("a lone time was read"));
    // An interval holds its start but not its end: 3.0 is inside, 2.5 is outside.
    checks.check(a.contains(1.5) && a.contains(3.0) && !a.contains(2.5) && !a.contains(0.5),
                 QStringLiteral("contains"));
    // Speech covers 1.02 to 1.5 of this one-second window, hence 0.48. A window beyond the last
    // interval and one of no length both give 0.
    const double coverage = a.coverage(0.5, 1.5);
    checks.check(!(std::abs(coverage - 0.48) > 0.001 || a.coverage(4, 5) != 0 || a.coverage(1, 1) != 0),
                 QStringLiteral("coverage ") + DoubleText::text(coverage));
    double total = 0;
    for (const MicrophoneActivity::Interval& interval : a.intervals())
        total += interval.end - interval.start;
    // 1.48 s from the joined interval and 0.2 s from the other.
    checks.check(!(std::abs(total - 1.68) > 0.001), QStringLiteral("total duration ") + DoubleText::text(total));
}

} // namespace

QString describe(const std::optional<MicrophoneActivity>& activity)
{
    if (!activity)
        return QStringLiteral("nil");
    if (activity->intervals().isEmpty())
        return QStringLiteral("nothing");
    QStringList items;
    for (const MicrophoneActivity::Interval& interval : activity->intervals())
        items.append(pair(millisecond(interval.start), millisecond(interval.end)));
    return items.join(QLatin1Char(' '));
}

std::optional<QString> mismatch(const MicrophoneActivity& activity, const Pairs& expected)
{
    const QList<MicrophoneActivity::Interval>& intervals = activity.intervals();
    // Equal sizes are settled first, since the loop indexes both lists with one counter; it stops
    // at the first pair that is off.
    bool matches = intervals.size() == expected.size();
    for (qsizetype i = 0; matches && i < intervals.size(); ++i)
        matches = std::abs(intervals[i].start - expected[i].first) <= kTolerance
                  && std::abs(intervals[i].end - expected[i].second) <= kTolerance;
    if (matches)
        return std::nullopt;
    QStringList items;
    for (const auto& [start, end] : expected)
        items.append(pair(start, end));
    return QStringLiteral("expected ") + items.join(QLatin1Char(' ')) + QStringLiteral(", got ") + describe(activity);
}

std::vector<float> levels(double duration, float base, const QList<Span>& spans)
{
    // Rounded, because a quotient that should be whole can come out just below it in floating
    // point and would lose a frame if cut.
    const auto frame = [](double seconds) { return qint64(std::round(seconds / kFrame)); };
    std::vector<float> series(size_t(std::max<qint64>(0, frame(duration))), base);
    const qint64 count = qint64(series.size());
    for (const Span& span : spans) {
        // The start frame is included and the end frame is not: 1.0 to 2.0 fills frames 50 to 99.
        // Spans are applied in list order, so a later one overwrites an earlier one, which is how
        // a voice is laid over a leak.
        for (qint64 i = std::max<qint64>(0, frame(span.start)); i < std::min(frame(span.end), count); ++i)
            series[size_t(i)] = span.level;
    }
    return series;
}

float level(const TrackSummary& summary, double seconds)
{
    const double index = std::trunc(seconds / summary.levelFrame);
    // The range is tested while the index is still a double, before the conversion to size_t.
    if (index < 0 || index >= double(summary.levels.size()))
        return -1;
    return summary.levels[size_t(index)];
}

int checkActivityDetection()
{
    const SelfTest::Checks checks(SelfTest::SuiteRun::listing(QStringLiteral("activity detection")));
    checkDetection(checks);
    checkValue(checks);
    return checks.suiteRun().finish(SelfTest::Summary::counted(QStringLiteral("Activity detection")));
}

} // namespace pm::RecordingChecks
