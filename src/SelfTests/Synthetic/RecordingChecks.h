#pragma once
// The synthetic checks of the recording pipeline: the detection of the user's talk from level
// series and the activity value; a microphone track written through a change of input format;
// two tone tracks written, exported, tagged and read back (the synthetic run); and the texts
// their failure lines give activities. Each check leaves its own new private folder in the
// temporary folder and prints it where it matters. Stateless; main thread.

#include "Detection/CalendarEvent.h"
#include "Recording/MicrophoneActivity.h"
#include "Recording/RecordedTrack.h"
#include "Recording/RecordingExporter.h"
#include "Recording/RecordingIdentity.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace pm::RecordingChecks {

using Pairs = QList<std::pair<double, double>>;

// "nil", "nothing", or "[1.025, 2.0] [3.0, 3.2]": each time rounded to the millisecond.
QString describe(const std::optional<MicrophoneActivity>& activity);
// None when the intervals match the pairs in number and within 0.06 s each; else
// "expected [1.0, 2.0] …, got " and the activity described.
std::optional<QString> mismatch(const MicrophoneActivity& activity, const Pairs& expected);

struct Span {
    double start = 0;
    double end = 0;
    float level = 0;
};
// A level series of 0.02 s frames: `duration` long at `base`, then each span set to its level
// (a span ending past the duration stops at the last frame).
std::vector<float> levels(double duration, float base, const QList<Span>& spans);
// The summary's level at the time, or -1 outside its series.
float level(const TrackSummary& summary, double seconds);

// The detection cases, then the checks of the value; "Activity detection: n/total passed".
int checkActivityDetection();
// A 1 kHz microphone track fed at 48, 24 and 16 kHz with a 0.1 s gap; "Microphone switch: passed".
int checkMicrophoneSwitch();

// The synthetic recording: its base name and its two attendees.
inline constexpr char kBaseName[] = "synthetic";
QList<CalendarEvent::Attendee> syntheticAttendees();
// Writes the two tone tracks into the folder, microphone first; throws what the writers throw.
QList<RecordedTrack> writeTracks(const QString& sessionFolder);
// Prints each track's buffers, length and peak.
void printTracks(const QList<RecordedTrack>& tracks);

// Writes, exports with kept tracks and checks the synthetic recording; 0 when all passed.
int runSynthetic();

// The checks of an exported synthetic recording, each printing its own summary line.
int checkTags(const RecordingExporter::Output& output, const RecordingIdentity& identity);
int checkMicrophoneActivity(const RecordingExporter::Output& output, const RecordingIdentity& identity);
int checkAttendees(const RecordingExporter::Output& output, const RecordingIdentity& identity);

} // namespace pm::RecordingChecks
