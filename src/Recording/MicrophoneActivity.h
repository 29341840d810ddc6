#pragma once
// When the user at this computer's microphone talked: sorted, disjoint half-open
// intervals in seconds from the recording's start, with their JSON form, and their
// detection from the tracks' level series. A plain value; any thread.

#include <QByteArray>
#include <QList>
#include <optional>
#include <span>
#include <vector>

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

    // From the level series of the microphone and, when there is one, the system audio: one
    // linear RMS value per level frame of `frameDuration` seconds, from the recording's start.
    // A frame counts when the microphone is above its silence floor and louder than twice the
    // system audio's usual leak into it; runs are joined across pauses shorter than 0.3 s,
    // and runs shorter than 0.2 s left out.
    static MicrophoneActivity detect(std::span<const float> microphone, std::optional<std::span<const float>> system,
                                     double frameDuration);
    // Three times the tenth percentile, but within 0.00316 (about -50 dBFS) and 0.1.
    static float floor(std::span<const float> levels);
    // The median ratio of the microphone's level to the system audio's where the system audio
    // is above its own floor; 0 when that is less than half a second.
    static float coupling(std::span<const float> microphone, std::span<const float> system, double frameDuration);

private:
    // Frames [first, end).
    struct Run {
        qint64 first = 0;
        qint64 end = 0;
    };
    static MicrophoneActivity smoothed(const std::vector<Run>& runs, double frameDuration);

    // The first interval whose end lies after the time.
    QList<Interval>::const_iterator firstEndingAfter(double time) const;

    QList<Interval> m_intervals;
};

} // namespace pm
