/*
 * Checks edited copies of a transcript: parts of a call, chosen speakers and shortened lines. A
 * sample meeting is parsed once, and each edit is applied to it or to a tiny transcript made for
 * one case, giving a new value to compare while the source stays the same. Besides the segments,
 * the checks compare the edit items, the short notes that say what was chosen. One edited copy is
 * kept in the EditedCopies that the groups of checks share, which fixes their order.
 */
#include "SelfTests/Synthetic/TranscriptEditChecks.h"

#include "SelfTests/Synthetic/CheckTexts.h"
#include "Transcription/TranscriptEdit.h"

namespace pm::TranscriptEditChecks {

namespace {

using Segment = Transcript::Segment;

// The weekly sync the checks edit: two header lines, five timed lines of three speakers with
// fillers, a doubled word and one line that is nothing but a filler, and the signature.
QString meetingText()
{
    // The signature occurs twice, at the start of the second header line and alone as the last
    // line. Only the latter is the footer.
    return QStringLiteral("2026-09-26 14.03 Weekly sync\n") + Transcript::signature()
           + QStringLiteral(" and Gemini 3.5 Transcribe via Google Gemini \u00B7 26 Sep 2026 \u00B7 3 min\n"
                            "\n"
                            "[00:00:03] Anna: Um, hello everyone, thanks for joining.\n"
                            "[00:00:12] Bob: Hi! I, uh, think the the plan is ready.\n"
                            "[00:00:20] Bob: Let me share my screen.\n"
                            "[00:01:05] Carol: So what I wanted to say is that we should really move the launch.\n"
                            "[00:02:00] Anna: Uh.\n"
                            "\n")
           + Transcript::signature() + QLatin1Char('\n');
}

// An empty list is not the same as no choice: keeping({}) drops every line that has a speaker,
// while an edit left at its defaults keeps them all.
TranscriptEdit keeping(QList<QString> speakers, bool shortenOthers = false)
{
    TranscriptEdit edit;
    edit.keptSpeakers = std::move(speakers);
    edit.shortenOthers = shortenOthers;
    return edit;
}

// Both bounds are seconds from the start of the recording.
TranscriptEdit within(double lower, double upper)
{
    TranscriptEdit edit;
    edit.range = std::pair(lower, upper);
    return edit;
}

void checkRanges(const SelfTest::Checks& checks, const Transcript& meeting, const QString& meetingText)
{
    // The rendered text is compared too, so an edit with nothing chosen may not add a note to the
    // header.
    const Transcript unchanged = meeting.applying(TranscriptEdit(), std::nullopt, twoHoursEast());
    checks.check(unchanged == meeting && unchanged.render() == meetingText, QStringLiteral("nothing chosen: the transcript as it was"),
                  [&] { return unchanged.render(); });

    // The segments start at 3, 12, 20, 65 and 120 s, so 10 to 70 s keeps the middle three. Their
    // times aren't moved to begin at 0, and the note gives the bounds chosen, not the first start
    // kept.
    const Transcript part = meeting.applying(within(10, 70), std::nullopt, twoHoursEast());
    checks.check(starts(part.segments) == QList<std::optional<double>>{12.0, 20.0, 65.0}
                      && part.editItems() == QList<QString>{QStringLiteral("00:00:10\u201300:01:10")},
                  QStringLiteral("a part of the call keeps the segments starting in it, at their times in the recording"),
                  [&] { return CheckTexts::segments(part.segments); });

    // With 0 to 50 s, "a" at 3 s and "b" at 12 s stay and "c" at 100 s goes. "before" and
    // "between" stay with their kept neighbours; "across" lies between a kept and a dropped
    // segment and goes, as does "after".
    const Transcript mixed = tiny({}, {{std::nullopt, std::nullopt, QStringLiteral("before")},
                                       {3.0, std::nullopt, QStringLiteral("a")},
                                       {std::nullopt, std::nullopt, QStringLiteral("between")},
                                       {12.0, std::nullopt, QStringLiteral("b")},
                                       {std::nullopt, std::nullopt, QStringLiteral("across")},
                                       {100.0, std::nullopt, QStringLiteral("c")},
                                       {std::nullopt, std::nullopt, QStringLiteral("after")}});
    const QStringList kept = texts(mixed.applying(within(0, 50), std::nullopt, QTimeZone::systemTimeZone()).segments);
    checks.check(kept == QStringList{QStringLiteral("before"), QStringLiteral("a"), QStringLiteral("between"), QStringLiteral("b")},
                  QStringLiteral("an untimed segment is kept between two kept ones, and at the start before one"),
                  [&] { return CheckTexts::list(kept); });

    // A range can't be applied where no segment has a time, so the copy must not claim in a note
    // that it was.
    const Transcript untimed = tiny({}, {{std::nullopt, std::nullopt, QStringLiteral("x")}});
    checks.check(untimed.applying(within(0, 5), std::nullopt, QTimeZone::systemTimeZone()).editItems().isEmpty(),
                  QStringLiteral("without timestamps, no part is taken, nor noted"));
}

void checkSpeakers(const SelfTest::Checks& checks, const Transcript& meeting, EditedCopies& copies)
{
    const QString anna = QStringLiteral("Anna");
    // Anna speaks two of the five lines, the first and the last.
    const Transcript one = meeting.applying(keeping({anna}), std::nullopt, twoHoursEast());
    checks.check(one.speakers() == QList<QString>{anna} && one.segments.size() == 2
                      && one.editItems() == QList<QString>{QStringLiteral("Anna only")},
                  QStringLiteral("one speaker of three kept: \u201CAnna only\u201D"),
                  [&] { return CheckTexts::segments(one.segments) + QLatin1Char(' ') + CheckTexts::list(one.editItems()); });

    // The names are given as Bob, Anna but come back in the order in which they speak. With one
    // speaker of three left out, the note names that one.
    const Transcript two = meeting.applying(keeping({QStringLiteral("Bob"), anna}), std::nullopt, twoHoursEast());
    checks.check(two.speakers() == QList<QString>{anna, QStringLiteral("Bob")}
                      && two.editItems() == QList<QString>{QStringLiteral("without Carol")},
                  QStringLiteral("two of three: \u201Cwithout Carol\u201D"), [&] { return CheckTexts::list(two.editItems()); });

    // Kept in the shared copies for checkTurnsTimesAndNotes, which is given them later. All five
    // lines remain here, because the others are shortened and not dropped.
    copies.shortened = meeting.applying(keeping({anna}, true), std::nullopt, twoHoursEast());
    const QStringList shortenedTexts = texts(copies.shortened.segments);
    // Carol's line is cut after its tenth word, "should". Bob's first line has nine words and
    // stays whole. Fillers and the doubled "the" remain, as this edit doesn't ask for their
    // removal.
    checks.check(shortenedTexts == QStringList{QStringLiteral("Um, hello everyone, thanks for joining."),
                                                QStringLiteral("Hi! I, uh, think the the plan is ready."),
                                                QStringLiteral("Let me share my screen."),
                                                QStringLiteral("So what I wanted to say is that we should\u2026"),
                                                QStringLiteral("Uh.")}
                      && copies.shortened.editItems() == QList<QString>{QStringLiteral("Anna only"), QStringLiteral("others shortened")},
                  QStringLiteral("the others' lines shortened to ten words and \u201C\u2026\u201D, a shorter one as it is"),
                  [&] { return CheckTexts::list(shortenedTexts); });

    // The tenth word is followed by a comma, which would otherwise stand right before the
    // ellipsis.
    checks.check(Transcript::shortened(QStringLiteral("One two three four five six seven eight nine ten, eleven"), 10)
                      == QStringLiteral("One two three four five six seven eight nine ten\u2026"),
                  QStringLiteral("the cut drops a comma before the ellipsis"));

    // No speaker is kept, so Anna's line goes, while "Applause" belongs to nobody and can't be
    // left out by a choice of speakers.
    const Transcript applause = tiny({}, {{1.0, anna, QStringLiteral("Hi")}, {2.0, std::nullopt, QStringLiteral("Applause")}});
    checks.check(texts(applause.applying(keeping({}), std::nullopt, QTimeZone::systemTimeZone()).segments)
                      == QStringList{QStringLiteral("Applause")},
                  QStringLiteral("a line without a speaker stays"));
}

} // namespace

// A fixed offset of 7200 s without daylight saving, so results don't depend on the zone of the
// machine.
QTimeZone twoHoursEast()
{
    return QTimeZone(2 * 3600);
}

QStringList texts(const QList<Segment>& segments)
{
    QStringList result;
    for (const Segment& segment : segments)
        result.append(segment.text);
    return result;
}

// Segments without a time give an empty entry, so positions still match those of the segments.
QList<std::optional<double>> starts(const QList<Segment>& segments)
{
    QList<std::optional<double>> result;
    for (const Segment& segment : segments)
        result.append(segment.start);
    return result;
}

Transcript tiny(QList<QString> header, QList<Segment> segments)
{
    return {std::move(header), std::move(segments), std::nullopt, false};
}

// The meeting has to be the parsed meetingText(), because its rendering is compared with that
// text. Fills in copies.shortened.
void checkPartsAndSpeakers(const SelfTest::Checks& checks, const Transcript& meeting, EditedCopies& copies)
{
    checkRanges(checks, meeting, meetingText());
    checkSpeakers(checks, meeting, copies);
}

int checkTranscriptEdits()
{
    const SelfTest::Checks checks(SelfTest::SuiteRun::listing(QStringLiteral("transcript edits")));
    const Transcript meeting = Transcript::parse(meetingText());
    EditedCopies copies;
    // Has to come before checkTurnsTimesAndNotes, which receives the copies filled in here.
    checkPartsAndSpeakers(checks, meeting, copies);
    checkFillerAndDoubledWords(checks, meeting);
    checkTurnsTimesAndNotes(checks, meeting, copies);
    return checks.suiteRun().finish(SelfTest::Summary::counted(QStringLiteral("Transcript edits")));
}

} // namespace pm::TranscriptEditChecks
