#pragma once
// When the user at this computer's microphone talked: sorted, disjoint half-open
// intervals in seconds from the recording's start, with their JSON form.
// A plain value; any thread.

#include <QByteArray>
#include <QList>
#include <optional>

namespace pm {

class MicrophoneActivity {
public:
    struct Interval {
        double start = 0;
        double end = 0;  // not part of the interval
        bool operator==(const Interval&) const = default;
    };

    MicrophoneActivity() = default;
    // Drops empty intervals, sorts the rest and merges those that overlap or touch.
    explicit MicrophoneActivity(const QList<Interval>& intervals);

    const QList<Interval>& intervals() const { return m_intervals; }

    bool contains(double time) const;
    // The share, from 0 to 1, of [from, to] that the intervals cover.
    double coverage(double from, double to) const;

    // {"i":[[start, end] in hundredths of a second…],"v":1}, keys sorted, no white space.
    QByteArray encoded() const;
    // None unless the data is that form at version 1.
    static std::optional<MicrophoneActivity> fromData(const QByteArray& data);

    bool operator==(const MicrophoneActivity&) const = default;

private:
    // The first interval whose end lies after the time.
    QList<Interval>::const_iterator firstEndingAfter(double time) const;

    QList<Interval> m_intervals;
};

} // namespace pm
