#pragma once
// One finished track of a recording session: the microphone's or the system audio's.
// A plain value; any thread.

#include "Foundation/RawValue.h"
#include "Recording/TrackSummary.h"

namespace pm {

struct RecordedTrack {
    // Raw values "microphone" and "systemAudio", also used in the role "track:<kind>".
    enum class Kind { microphone, systemAudio };

    Kind kind = Kind::microphone;
    TrackSummary summary;   // TrackWriter::Summary
};

QString rawValue(RecordedTrack::Kind kind);

template <>
QList<RecordedTrack::Kind> allCases<RecordedTrack::Kind>();

} // namespace pm
