#pragma once
// One line of a transcript offered for hearing or reading a speaker's voice: which line, where
// it starts in the recording (none without timestamps), how long it is taken to last, its text.
// A plain value; any thread.

#include <QString>
#include <optional>

namespace pm {

struct SpeakerSample {
    qsizetype segmentIndex = 0;
    std::optional<double> start;  // seconds from the recording's start
    double duration = 0;          // seconds, estimated
    QString text;                 // as in the transcript, untrimmed

    bool operator==(const SpeakerSample&) const = default;
};

} // namespace pm
