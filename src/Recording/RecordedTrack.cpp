/*
 * Gives each kind of track its raw text and lists the kinds; RecordingName::track() can find just
 * the kinds that this list holds.
 */
#include "Recording/RecordedTrack.h"

namespace pm {

QString rawValue(RecordedTrack::Kind kind)
{
    switch (kind) {
    case RecordedTrack::Kind::microphone: return QStringLiteral("microphone");
    case RecordedTrack::Kind::systemAudio: return QStringLiteral("systemAudio");
    }
    return {};
}

template <>
QList<RecordedTrack::Kind> allCases<RecordedTrack::Kind>()
{
    return {RecordedTrack::Kind::microphone, RecordedTrack::Kind::systemAudio};
}

} // namespace pm
