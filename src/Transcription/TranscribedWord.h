#pragma once
// One word of a speech engine's answer for a slice, with its optional speaker and times.
// A plain value; owns nothing.
// Any thread.

#include <QString>
#include <optional>

namespace pm {

struct TranscribedWord {
    QString text;
    std::optional<QString> speaker; // the provider's own label, absent when it gave none
    std::optional<double> start;    // seconds from the slice's audio start until shifted
    std::optional<double> end;

    bool operator==(const TranscribedWord&) const = default;
};

} // namespace pm
