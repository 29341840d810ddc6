// The last checks of the transcript edits: joined turns and dropped names, the three ways of
// showing times, the paragraph layout, the edit note, edited copies read back from their own
// text and the English lists of names.

#include "SelfTests/Synthetic/CheckTexts.h"
#include "SelfTests/Synthetic/TranscriptEditChecks.h"
#include "Transcription/TranscriptEdit.h"

#include <QDateTime>
#include <algorithm>

namespace pm::TranscriptEditChecks {

namespace {

using Segment = Transcript::Segment;

// 14:03 in the zone two hours east.
QDateTime morningStart()
{
    // The Z makes this a UTC time whatever zone the machine is in. 12:03 plus the two hours of
    // twoHoursEast() gives the 14:03 that the clock time checks look for.
    return QDateTime::fromString(QStringLiteral("2026-09-26T12:03:00Z"), Qt::ISODate);
}

// A minute before midnight in the zone two hours east.
QDateTime lateStart()
{
    // 21:59 UTC is 23:59 two hours east, so a segment that starts 60 seconds or more into the call
    // falls on the next day.
    return QDateTime::fromString(QStringLiteral("2026-09-26T21:59:00Z"), Qt::ISODate);
}

// The other settings keep their defaults, so the edit note of the result names the times and
// nothing else.
TranscriptEdit timesAs(TranscriptEdit::Times times)
{
    TranscriptEdit edit;
    edit.times = times;
    return edit;
}

// Renders the copy, parses that text and compares the result with the copy: what Transcript's
// equality covers has to be recoverable from the text alone.
bool readsBack(const Transcript& copy)
{
    return Transcript::parse(copy.render()) == copy;
}

// Fills copies.joined and copies.anonymous, which checkCopiesReadBack reads later, so this has to
// run before it.
void checkTurns(const SelfTest::Checks& checks, const Transcript& meeting, EditedCopies& copies)
{
    TranscriptEdit join;
    join.joinTurns = true;
    copies.joined = meeting.applying(join, std::nullopt, twoHoursEast());
    const QList<Segment>& joined = copies.joined.segments;
    // The size is compared first because joined[1] may be read only if it exists. The second turn
    // is two lines run together with a space, "Hi! … ready." and "Let me share my screen.", and it
    // keeps the first line's start of 12.0. The doubled "the the" and the "uh" stay, as joining
    // doesn't touch words.
    checks.check(joined.size() == 4 && joined[1].start == 12.0
                      && joined[1].text == QStringLiteral("Hi! I, uh, think the the plan is ready. Let me share my screen.")
                      && copies.joined.editItems() == QList<QString>{QStringLiteral("turns joined")},
                  QStringLiteral("a speaker's consecutive lines joined, from the first one's start"),
                  [&] { return CheckTexts::segments(joined); });

    // Two missing speakers don't count as the same speaker: "Music" and "Applause" stay two
    // segments.
    const Transcript unnamed = tiny({}, {{1.0, std::nullopt, QStringLiteral("Music")}, {2.0, std::nullopt, QStringLiteral("Applause")}});
    checks.check(unnamed.applying(join, std::nullopt, QTimeZone::systemTimeZone()).segments.size() == 2,
                  QStringLiteral("lines without a speaker aren't joined"));

    // Joining compares speakers, so it has to happen while the names are still there. With the
    // names dropped first, no lines would be joined, as the check above shows, and more than the
    // four turns of copies.joined would be left.
    TranscriptEdit anonymousJoin = join;
    anonymousJoin.speakerNames = false;
    copies.anonymous = meeting.applying(anonymousJoin, std::nullopt, twoHoursEast());
    checks.check(copies.anonymous.segments.size() == 4 && copies.anonymous.speakers().isEmpty()
                      && copies.anonymous.editItems() == QList<QString>{QStringLiteral("without speaker names"), QStringLiteral("turns joined")},
                  QStringLiteral("names dropped after joining: the turns are still joined by speaker"),
                  [&] { return CheckTexts::segments(copies.anonymous.segments); });

    // Both sides are checked: no segment has a start, and the text has no "[00:", which is how a
    // time within the first hour begins.
    const Transcript untimed = meeting.applying(timesAs(TranscriptEdit::Times::none), std::nullopt, twoHoursEast());
    const bool noStarts = std::none_of(untimed.segments.begin(), untimed.segments.end(), [](const Segment& s) { return s.start.has_value(); });
    checks.check(noStarts && !untimed.render().contains(QLatin1String("[00:"))
                      && untimed.editItems() == QList<QString>{QStringLiteral("without timestamps")},
                  QStringLiteral("without timestamps"), [&] { return untimed.render(); });
}

void checkClockTimes(const SelfTest::Checks& checks, const Transcript& meeting)
{
    const TranscriptEdit clock = timesAs(TranscriptEdit::Times::clock);
    const Transcript morning = meeting.applying(clock, morningStart(), twoHoursEast());
    const std::optional<Transcript::ClockStart> readStart = morning.clock();
    // The start is compared as seconds since 1970, so it is the instant that has to match, while
    // the note's text shows it as local time with the offset +02:00.
    checks.check(morning.editNote() == QStringLiteral("Edited: clock times from 2026-09-26T14:03:00+02:00") && readStart
                      && readStart->secondsSince1970 == morningStart().toSecsSinceEpoch(),
                  QStringLiteral("the edit note gives the recording's start with its zone"),
                  [&] { return morning.editNote().value_or(QStringLiteral("none")); });

    // The leading line break in the searched text ties each time to the start of a line. 14:03:03
    // is 3 seconds after the start at 14:03:00, and 14:05:00 is 120 seconds after it. The segments
    // must still hold such offsets, not times of day, or they would no longer equal the meeting's.
    const QString morningText = morning.render();
    checks.check(morningText.contains(QLatin1String("\n[14:03:03] Anna: Um, hello")) && morningText.contains(QLatin1String("\n[14:05:00] Anna: Uh."))
                      && starts(morning.segments) == starts(meeting.segments),
                  QStringLiteral("the file has clock times, the segments still their times in the recording"), [&] { return morningText; });
    checks.check(readsBack(morning), QStringLiteral("clock times round-trip"));

    // From 23:59:00, 30 seconds lead to 23:59:30 and 150 seconds to 00:01:30. The lines carry no
    // date, so the second time looks earlier than the first, and parsing has to add a day: 90 -
    // 86340 + 86400 = 150.
    const Transcript late = tiny({QStringLiteral("Late call")}, {{30.0, QStringLiteral("Anna"), QStringLiteral("Hi")},
                                                                 {150.0, QStringLiteral("Bob"), QStringLiteral("Hello")}})
                                .applying(clock, lateStart(), twoHoursEast());
    const QString lateText = late.render();
    checks.check(lateText.contains(QLatin1String("[23:59:30] Anna: Hi\n[00:01:30] Bob: Hello"))
                      && starts(Transcript::parse(lateText).segments) == QList<std::optional<double>>{30.0, 150.0},
                  QStringLiteral("past midnight"), [&] { return lateText; });

    // An offset can't be turned into a time of day without a start to count from, so the copy
    // doesn't get a note that claims clock times. The zone passed here makes no difference.
    const Transcript unstarted = tiny({}, {{1.0, std::nullopt, QStringLiteral("x")}}).applying(clock, std::nullopt, QTimeZone::systemTimeZone());
    checks.check(!unstarted.editNote(), QStringLiteral("no clock times without the recording's start"));

    // 12:03:00 plus 61 seconds is 12:04:01. UTC is checked apart from the other zone because its
    // offset is written as "Z" rather than as "+02:00", and parsing has to accept both.
    const Transcript utc = tiny({QStringLiteral("Call")}, {{61.0, std::nullopt, QStringLiteral("x")}}).applying(clock, morningStart(), QTimeZone::utc());
    const QString utcText = utc.render();
    checks.check(utcText.contains(QLatin1String("[12:04:01] x")) && readsBack(utc), QStringLiteral("in UTC (\u201CZ\u201D)"),
                  [&] { return utcText; });
}

void checkParagraphs(const SelfTest::Checks& checks, const Transcript& meeting)
{
    TranscriptEdit paragraphs;
    paragraphs.paragraphs = true;
    const Transcript laidOut = meeting.applying(paragraphs, std::nullopt, twoHoursEast());
    const QString text = laidOut.render();
    // The footer needs its own empty line before it, and the text has to end with exactly one line
    // break after the signature.
    checks.check(text.contains(QLatin1String("thanks for joining.\n\n[00:00:12] Bob"))
                      && text.endsWith(QStringLiteral("Uh.\n\n") + Transcript::signature() + QLatin1Char('\n')),
                  QStringLiteral("paragraphs: an empty line between segments, the footer after one"), [&] { return text; });
    checks.check(readsBack(laidOut), QStringLiteral("paragraphs round-trip"));

    // Built without applying(), so there is neither a header nor an edit note to say that this is
    // the paragraph layout. Two segments are the fewest that put an empty line between them.
    Transcript headless = tiny({}, {{1.0, QStringLiteral("A"), QStringLiteral("x")}, {2.0, QStringLiteral("B"), QStringLiteral("y")}});
    headless.paragraphs = true;
    checks.check(readsBack(headless), QStringLiteral("paragraphs without a header round-trip"), [&] { return headless.render(); });
}

// Turns on every kind of edit at once, to see them work together. The range is in seconds, so
// 3600.0 appears in the note as 01:00:00. Carol isn't among the kept speakers, which gives the
// item "without Carol".
TranscriptEdit everything()
{
    TranscriptEdit edit;
    edit.times = TranscriptEdit::Times::none;
    edit.speakerNames = false;
    edit.keptSpeakers = QList<QString>{QStringLiteral("Anna"), QStringLiteral("Bob")};
    edit.shortenOthers = true;
    edit.range = std::pair(0.0, 3600.0);
    edit.fillerWords = true;
    edit.doubledWords = true;
    edit.joinTurns = true;
    edit.paragraphs = true;
    return edit;
}

void checkEditNote(const SelfTest::Checks& checks, const Transcript& meeting, EditedCopies& copies)
{
    copies.everything = meeting.applying(everything(), std::nullopt, twoHoursEast());
    const QList<QString> items = copies.everything.editItems();
    // The items have a fixed order, which isn't the order of the work: "without speaker names"
    // comes before "turns joined", although names are dropped after joining.
    checks.check(items == QList<QString>{QStringLiteral("without timestamps"), QStringLiteral("without speaker names"),
                                          QStringLiteral("without Carol"), QStringLiteral("others shortened"),
                                          QStringLiteral("00:00:00\u201301:00:00"), QStringLiteral("without filler words"),
                                          QStringLiteral("without doubled words"), QStringLiteral("turns joined"),
                                          QStringLiteral("paragraphs")},
                  QStringLiteral("the edit note's items, in order"), [&] { return items.join(Transcript::editNoteSeparator); });
    const QList<QString>& header = copies.everything.header;
    // The size check also guards header[0], while value(0) gives an empty string if the meeting
    // has no header at all.
    checks.check(header.size() == 3 && header[0] == meeting.header.value(0) && copies.everything.footer == Transcript::signature(),
                  QStringLiteral("the header as it was, then the edit note; the footer stays"));
}

void checkCopiesReadBack(const SelfTest::Checks& checks, const Transcript& meeting, const EditedCopies& copies)
{
    // Points into copies instead of copying. The shortened copy comes from checkPartsAndSpeakers,
    // the others from checkTurns and checkEditNote, so all of these have to run first.
    const std::pair<const char*, const Transcript*> named[] = {
        {"shortened", &copies.shortened},
        {"joined", &copies.joined},
        {"everything", &copies.everything},
        {"anonymous", &copies.anonymous},
    };
    // The init capture copy = copy is there because C++17 doesn't let a lambda capture a
    // structured binding by its name.
    for (const auto& [name, copy] : named)
        checks.check(readsBack(*copy), QStringLiteral("an edited copy round-trips (%1)").arg(QLatin1String(name)),
                      [copy = copy] { return copy->render(); });

    // Starts from the text of a copy that already has a note with nine items. The second edit's
    // note lists its own single item and takes the place of the old one, though the text keeps the
    // effects of the earlier edits.
    TranscriptEdit filler;
    filler.fillerWords = true;
    const Transcript again =
        Transcript::parse(copies.everything.render()).applying(filler, std::nullopt, QTimeZone::systemTimeZone());
    // The whole header: the source's lines, then one note, the earlier one gone.
    checks.check(again.editItems() == QList<QString>{QStringLiteral("without filler words")}
                      && again.header == meeting.header + QList<QString>{QStringLiteral("Edited: without filler words")},
                  QStringLiteral("editing again replaces the edit note"), [&] { return again.header.join(QLatin1Char('\n')); });

    const QString anna = QStringLiteral("Anna");
    const QString carol = QStringLiteral("Carol");
    // One name stands alone, two are linked by "and", and from three on commas come between the
    // earlier names, with none before "and".
    checks.check(TranscriptEdit::list({anna}) == anna && TranscriptEdit::list({anna, carol}) == QStringLiteral("Anna and Carol")
                      && TranscriptEdit::list({anna, carol, QStringLiteral("Dan")}) == QStringLiteral("Anna, Carol and Dan"),
                  QStringLiteral("names listed in English"));
}

} // namespace

// The order matters: checkTurns and checkEditNote store the copies that checkCopiesReadBack
// renders and parses at the end. The shortened copy must already be in copies when this is called.
void checkTurnsTimesAndNotes(const SelfTest::Checks& checks, const Transcript& meeting, EditedCopies& copies)
{
    checkTurns(checks, meeting, copies);
    checkClockTimes(checks, meeting);
    checkParagraphs(checks, meeting);
    checkEditNote(checks, meeting, copies);
    checkCopiesReadBack(checks, meeting, copies);
}

} // namespace pm::TranscriptEditChecks
