#pragma once
// The synthetic check of edited copies of a transcript: a part of the call, kept and shortened
// speakers, filler and doubled words, joined turns, clock times, paragraphs, the edit note,
// reading copies back and the English lists of names, on one fixed meeting transcript and tiny
// ones built in memory. Stateless; main thread.

#include "SelfTests/Frame/Checks.h"
#include "Transcription/Transcript.h"

#include <QList>
#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace pm::TranscriptEditChecks {

// Prints the failures after the last check, then "Transcript edits: n/total passed".
// 0 when all passed, else 1.
int checkTranscriptEdits();

// The parts of the check, in the order they run, each on the parsed meeting transcript.
// The copies the later parts read back again, as the earlier parts made them.
struct EditedCopies {
    Transcript shortened;
    Transcript joined;
    Transcript anonymous;
    Transcript everything;
};
// A part of the call, kept and shortened speakers.
void checkPartsAndSpeakers(const SelfTest::Checks& checks, const Transcript& meeting, EditedCopies& copies);
// Filler words and doubled words.
void checkFillerAndDoubledWords(const SelfTest::Checks& checks, const Transcript& meeting);
// Joined turns, times, paragraphs, the edit note, copies read back, lists of names (36 to 56).
void checkTurnsTimesAndNotes(const SelfTest::Checks& checks, const Transcript& meeting, EditedCopies& copies);

// Shared by the parts: the zone two hours east of GMT, the segments' texts and starts, and a
// transcript built member-wise without footer or paragraphs.
QTimeZone twoHoursEast();
QStringList texts(const QList<Transcript::Segment>& segments);
QList<std::optional<double>> starts(const QList<Transcript::Segment>& segments);
Transcript tiny(QList<QString> header, QList<Transcript::Segment> segments);

} // namespace pm::TranscriptEditChecks
