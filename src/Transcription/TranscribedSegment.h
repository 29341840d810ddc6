#pragma once
// One passage of a speech engine's answer for a slice, with its optional speaker and times.
// A plain value; owns nothing.
// Any thread.

#include <QString>
#include <optional>

namespace pm {

struct TranscribedSegment {
    QString text;
    std::optional<QString> speaker;
    std::optional<double> start; // seconds from the slice's audio start until shifted
    std::optional<double> end;

    bool operator==(const TranscribedSegment&) const = default;
};

} // namespace pm
