/*
 * Checks that a transcript's text and its parsed value convert into each other without loss. One
 * sample is parsed once, and that unchanged value is passed to four groups of checks: its content,
 * renamed speakers, the footer and the attendees line. Most cases build a changed transcript,
 * render it, parse it again and compare the two values. The messages here describe what went
 * wrong, not the rule that was kept.
 */
#include "SelfTests/Synthetic/TranscriptChecks.h"

#include "Foundation/DoubleText.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "Transcription/Transcript.h"

#include <QFileInfo>

namespace pm::TranscriptChecks {

namespace {

using Attendee = CalendarEvent::Attendee;

// Has a colon inside the first spoken line, a time with hours in it, and a last line after a blank
// one, where a footer would stand.
const QString kSample = QStringLiteral("2026-09-26 14.03 Google Meet\n"
                                       "Transcribed with gemini-3.5-transcribe \u00B7 47 min\n"
                                       "\n"
                                       "[00:00:03] Speaker 1: Hello everyone: thanks for joining.\n"
                                       "[00:00:12] Speaker 2: Hi!\n"
                                       "[01:02:03] Speaker 1: Bye.\n"
                                       "\n"
                                       "A line without time or speaker\n");

// Covers a name with an address, a name alone, an address alone, and a name containing the
// characters that structure the line. The comma in the second name must not split it.
QList<Attendee> attendeeFixture()
{
    return {
        {QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com")},
        {QStringLiteral("Hopper, Grace"), std::nullopt},
        {QString(), QStringLiteral("team@example.org")},
        {QStringLiteral(" Alan <the>\none \u00B7 two "), QStringLiteral("alan@example.net")},
    };
}

// The fourth name once cleaned: the angle brackets are gone, the line break and the middle dot
// have become spaces, runs of spaces are one space and the ends are trimmed.
const QString kCleanedFourth = QStringLiteral("Alan the one two");

Transcript transcript(QList<QString> header, QList<Transcript::Segment> segments, std::optional<QString> footer)
{
    return {std::move(header), std::move(segments), std::move(footer), false};
}

// The sample as parsed.
void checkParsed(const Transcript& parsed, const SelfTest::Checks& checks)
{
    // The comparison is exact, so blank lines and the final line break have to survive as well.
    checks.check(parsed.render() == kSample, QStringLiteral("render(parse(text)) differs from text"));
    checks.check(parsed.header.size() == 2, QStringLiteral("header has %1 lines").arg(parsed.header.size()));
    // Each speaker is listed once, in order of first appearance, although "Speaker 1" has two
    // lines.
    checks.check(parsed.speakers() == QList<QString>{QStringLiteral("Speaker 1"), QStringLiteral("Speaker 2")},
                 QStringLiteral("speakers ") + CheckTexts::list(parsed.speakers()));
    // A missing segment is recorded as a failure instead of being indexed, which would be out of
    // range, so the remaining checks still run.
    if (parsed.segments.isEmpty())
        checks.check(false, QStringLiteral("text of a first segment that isn't there"));
    else
        checks.check(parsed.segments[0].text == QLatin1String("Hello everyone: thanks for joining.")
                         && parsed.segments[0].speaker == QStringLiteral("Speaker 1"),
                     QStringLiteral("text ") + parsed.segments[0].text);
    // The third timestamp, 01:02:03, is 3600 + 120 + 3 = 3723 seconds. Whole seconds are exact in
    // a double, so comparing with == is sound.
    if (parsed.segments.size() < 3)
        checks.check(false, QStringLiteral("start of a third segment that isn't there"));
    else
        checks.check(parsed.segments[2].start == 3723.0,
                     QStringLiteral("start ")
                         + (parsed.segments[2].start ? DoubleText::text(*parsed.segments[2].start)
                                                     : QStringLiteral("nil")));
}

// Renaming and an empty header.
void checkRenaming(const Transcript& parsed, const SelfTest::Checks& checks)
{
    // The first new name is cleaned to "Ada Lovelace". The second is blank, and renaming then
    // keeps the old name, whereas find and replace would leave the line without one.
    const Transcript renamed = parsed.renamingSpeakers(
        {{QStringLiteral("Speaker 1"), QStringLiteral(" Ada\nLovelace: ")}, {QStringLiteral("Speaker 2"), QStringLiteral("  ")}});
    checks.check(renamed.speakers() == QList<QString>{QStringLiteral("Ada Lovelace"), QStringLiteral("Speaker 2")},
                 QStringLiteral("renamed speakers ") + CheckTexts::list(renamed.speakers()));
    // A line break or colon left in a name would change how its line is read back.
    checks.check(Transcript::parse(renamed.render()) == renamed, QStringLiteral("renamed transcript doesn't round-trip"));
    // The single line has neither time nor speaker, so nothing but its place in the file tells it
    // from a header line.
    const Transcript headless = transcript({}, {{std::nullopt, std::nullopt, QStringLiteral("No header")}}, std::nullopt);
    checks.check(Transcript::parse(headless.render()).header.isEmpty(), QStringLiteral("empty header"));
}

// The footer.
void checkFooter(const Transcript& parsed, const SelfTest::Checks& checks)
{
    // The five segments are the three timed lines, the blank line after them and the last line.
    // That last one stays a segment because it isn't the signature.
    checks.check(!parsed.footer && parsed.segments.size() == 5, QStringLiteral("a last line taken for the footer"));
    const Transcript withFooter = transcript(parsed.header, parsed.segments, Transcript::signature());
    // The footer adds one blank line and the signature to the sample and changes nothing before
    // them.
    checks.check(withFooter.render() == kSample + QLatin1Char('\n') + Transcript::signature() + QLatin1Char('\n'),
                 QStringLiteral("footer not written last, after a blank line"));
    checks.check(Transcript::parse(withFooter.render()) == withFooter,
                 QStringLiteral("a transcript with a footer doesn't round-trip"));
    checks.check(withFooter.renamingSpeakers({{QStringLiteral("Speaker 1"), QStringLiteral("Ada")}}).footer
                     == Transcript::signature(),
                 QStringLiteral("renaming speakers drops the footer"));
    checks.check(transcript(parsed.header, parsed.segments, std::nullopt).render() == kSample,
                 QStringLiteral("without its footer, a transcript isn't as it was before it had one"));
    // With no segments, a single blank line separates the header from the footer, and the
    // signature must not be read as speech.
    const Transcript silence = transcript({QStringLiteral("Silence")}, {}, Transcript::signature());
    const QString rendered = silence.render();
    checks.check(rendered == QStringLiteral("Silence\n\n") + Transcript::signature() + QLatin1Char('\n')
                     && Transcript::parse(rendered) == silence,
                 QStringLiteral("a transcript without speech: ") + rendered);
}

// The text file's name and the attendees line.
void checkAttendees(const Transcript& parsed, const SelfTest::Checks& checks)
{
    // The name has a dot in "14.03" too; only the extension after the last dot may be replaced.
    checks.check(QFileInfo(Transcript::textURL(QStringLiteral("/tmp/2026-09-26 14.03 Google Meet.m4a"))).fileName()
                     == QLatin1String("2026-09-26 14.03 Google Meet.txt"),
                 QStringLiteral("text URL"));
    const QList<Attendee> fixture = attendeeFixture();
    const QString line = Transcript::attendeesLine(fixture);
    const QString separator = Transcript::editNoteSeparator;
    // The expected line is put together from the fixture: "name <address>" when both are there,
    // otherwise the one that is.
    const QString expectedLine = QStringLiteral("Attendees: ") + fixture[0].name + QStringLiteral(" <")
                                 + *fixture[0].email + QLatin1Char('>') + separator + fixture[1].name + separator
                                 + *fixture[2].email + separator + kCleanedFourth + QStringLiteral(" <")
                                 + *fixture[3].email + QLatin1Char('>');
    checks.check(line == expectedLine, QStringLiteral("attendees line: ") + line);
    const Transcript call =
        transcript({QStringLiteral("Call"), QStringLiteral("Transcribed with x"), line}, parsed.segments, std::nullopt);
    const Transcript reread = Transcript::parse(call.render());
    // Cleaning can't be undone, so the fourth attendee comes back with the cleaned name. The other
    // three have to come back as they were, including the missing name and the missing address.
    QList<Attendee> expected = fixture;
    expected[3].name = kCleanedFourth;
    checks.check(reread.header.size() == 3 && reread.attendees() == expected,
                 QStringLiteral("attendees don't round-trip: ") + CheckTexts::attendees(reread.attendees()));
    // Without attendees the line is its label alone, and a transcript without such a line has
    // none.
    checks.check(parsed.attendees().isEmpty() && Transcript::attendeesLine({}) == QLatin1String("Attendees: "),
                 QStringLiteral("attendees without the line"));
}

} // namespace

int checkTranscriptFormat()
{
    const Transcript parsed = Transcript::parse(kSample);
    const SelfTest::Checks checks(SelfTest::SuiteRun::listing(QStringLiteral("transcript format")));
    checkParsed(parsed, checks);
    checkRenaming(parsed, checks);
    checkFooter(parsed, checks);
    checkAttendees(parsed, checks);
    return checks.suiteRun().finish(SelfTest::Summary::passedOrFailures(QStringLiteral("Transcript format")));
}

} // namespace pm::TranscriptChecks
