#include "SelfTests/Synthetic/TranscriptChecks.h"

#include "Foundation/DoubleText.h"
#include "SelfTests/Frame/CheckSummary.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "Transcription/Transcript.h"

#include <QFileInfo>

namespace pm::TranscriptChecks {

namespace {

using Attendee = CalendarEvent::Attendee;

const QString kSample = QStringLiteral("2026-09-26 14.03 Google Meet\n"
                                       "Transcribed with gemini-3.5-transcribe \u00B7 47 min\n"
                                       "\n"
                                       "[00:00:03] Speaker 1: Hello everyone: thanks for joining.\n"
                                       "[00:00:12] Speaker 2: Hi!\n"
                                       "[01:02:03] Speaker 1: Bye.\n"
                                       "\n"
                                       "A line without time or speaker\n");

QList<Attendee> attendeeFixture()
{
    return {
        {QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com")},
        {QStringLiteral("Hopper, Grace"), std::nullopt},
        {QString(), QStringLiteral("team@example.org")},
        {QStringLiteral(" Alan <the>\none \u00B7 two "), QStringLiteral("alan@example.net")},
    };
}

const QString kCleanedFourth = QStringLiteral("Alan the one two");

Transcript transcript(QList<QString> header, QList<Transcript::Segment> segments, std::optional<QString> footer)
{
    return {std::move(header), std::move(segments), std::move(footer), false};
}

// Checks 1 to 5: the sample as parsed.
void checkParsed(const Transcript& parsed, QStringList& failures)
{
    if (parsed.render() != kSample)
        failures.append(QStringLiteral("render(parse(text)) differs from text"));
    if (parsed.header.size() != 2)
        failures.append(QStringLiteral("header has %1 lines").arg(parsed.header.size()));
    if (parsed.speakers() != QList<QString>{QStringLiteral("Speaker 1"), QStringLiteral("Speaker 2")})
        failures.append(QStringLiteral("speakers ") + CheckTexts::list(parsed.speakers()));
    if (parsed.segments.isEmpty())
        failures.append(QStringLiteral("text of a first segment that isn't there"));
    else if (parsed.segments[0].text != QLatin1String("Hello everyone: thanks for joining.")
             || parsed.segments[0].speaker != QStringLiteral("Speaker 1"))
        failures.append(QStringLiteral("text ") + parsed.segments[0].text);
    if (parsed.segments.size() < 3)
        failures.append(QStringLiteral("start of a third segment that isn't there"));
    else if (parsed.segments[2].start != 3723.0)
        failures.append(QStringLiteral("start ")
                        + (parsed.segments[2].start ? DoubleText::text(*parsed.segments[2].start)
                                                    : QStringLiteral("nil")));
}

// Checks 6 to 8: renaming and an empty header.
void checkRenaming(const Transcript& parsed, QStringList& failures)
{
    const Transcript renamed = parsed.renamingSpeakers(
        {{QStringLiteral("Speaker 1"), QStringLiteral(" Ada\nLovelace: ")}, {QStringLiteral("Speaker 2"), QStringLiteral("  ")}});
    if (renamed.speakers() != QList<QString>{QStringLiteral("Ada Lovelace"), QStringLiteral("Speaker 2")})
        failures.append(QStringLiteral("renamed speakers ") + CheckTexts::list(renamed.speakers()));
    if (Transcript::parse(renamed.render()) != renamed)
        failures.append(QStringLiteral("renamed transcript doesn't round-trip"));
    const Transcript headless = transcript({}, {{std::nullopt, std::nullopt, QStringLiteral("No header")}}, std::nullopt);
    if (!Transcript::parse(headless.render()).header.isEmpty())
        failures.append(QStringLiteral("empty header"));
}

// Checks 9 to 14: the footer.
void checkFooter(const Transcript& parsed, QStringList& failures)
{
    if (parsed.footer || parsed.segments.size() != 5)
        failures.append(QStringLiteral("a last line taken for the footer"));
    const Transcript withFooter = transcript(parsed.header, parsed.segments, Transcript::signature());
    if (withFooter.render() != kSample + QLatin1Char('\n') + Transcript::signature() + QLatin1Char('\n'))
        failures.append(QStringLiteral("footer not written last, after a blank line"));
    if (Transcript::parse(withFooter.render()) != withFooter)
        failures.append(QStringLiteral("a transcript with a footer doesn't round-trip"));
    if (withFooter.renamingSpeakers({{QStringLiteral("Speaker 1"), QStringLiteral("Ada")}}).footer
        != Transcript::signature())
        failures.append(QStringLiteral("renaming speakers drops the footer"));
    if (transcript(parsed.header, parsed.segments, std::nullopt).render() != kSample)
        failures.append(QStringLiteral("without its footer, a transcript isn't as it was before it had one"));
    const Transcript silence = transcript({QStringLiteral("Silence")}, {}, Transcript::signature());
    const QString rendered = silence.render();
    if (rendered != QStringLiteral("Silence\n\n") + Transcript::signature() + QLatin1Char('\n')
        || Transcript::parse(rendered) != silence)
        failures.append(QStringLiteral("a transcript without speech: ") + rendered);
}

// Checks 15 to 18: the text file's name and the attendees line.
void checkAttendees(const Transcript& parsed, QStringList& failures)
{
    if (QFileInfo(Transcript::textURL(QStringLiteral("/tmp/2026-09-26 14.03 Google Meet.m4a"))).fileName()
        != QLatin1String("2026-09-26 14.03 Google Meet.txt"))
        failures.append(QStringLiteral("text URL"));
    const QList<Attendee> fixture = attendeeFixture();
    const QString line = Transcript::attendeesLine(fixture);
    const QString separator = Transcript::editNoteSeparator;
    const QString expectedLine = QStringLiteral("Attendees: ") + fixture[0].name + QStringLiteral(" <")
                                 + *fixture[0].email + QLatin1Char('>') + separator + fixture[1].name + separator
                                 + *fixture[2].email + separator + kCleanedFourth + QStringLiteral(" <")
                                 + *fixture[3].email + QLatin1Char('>');
    if (line != expectedLine)
        failures.append(QStringLiteral("attendees line: ") + line);
    const Transcript call =
        transcript({QStringLiteral("Call"), QStringLiteral("Transcribed with x"), line}, parsed.segments, std::nullopt);
    const Transcript reread = Transcript::parse(call.render());
    QList<Attendee> expected = fixture;
    expected[3].name = kCleanedFourth;
    if (reread.header.size() != 3 || reread.attendees() != expected)
        failures.append(QStringLiteral("attendees don't round-trip: ") + CheckTexts::attendees(reread.attendees()));
    if (!parsed.attendees().isEmpty() || Transcript::attendeesLine({}) != QLatin1String("Attendees: "))
        failures.append(QStringLiteral("attendees without the line"));
}

} // namespace

int checkTranscriptFormat()
{
    const Transcript parsed = Transcript::parse(kSample);
    QStringList failures;
    checkParsed(parsed, failures);
    checkRenaming(parsed, failures);
    checkFooter(parsed, failures);
    checkAttendees(parsed, failures);
    return CheckSummary::passedOrFailures(QStringLiteral("Transcript format"), failures);
}

} // namespace pm::TranscriptChecks
