/*
 * Checks the transcript text format in both directions, and the helpers that read or write single
 * pieces of it: times, attendees, edit notes, speaker names and the source line. One table of
 * cases drives Transcript::parse, render and the incremental Reader, so a new case is tested
 * whole, cut in two at each position and fed one code unit at a time. The Reader may tell a part
 * before the end, and that part must agree with what the finished text turns out to be.
 */
#include "Foundation/Clock.h"
#include "Core/ParleyminderAddresses.h"
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptionService.h"

#include "Support/QtPrinters.h"
#include "TranscriptLine.h"

#include <gtest/gtest.h>

using namespace pm;
using test::line;

namespace {

using Segment = Transcript::Segment;

// The lines of a file, each ended by a line feed.
QString file(const QStringList& lines)
{
    return lines.join(u'\n') + u'\n';
}

// Arguments go into the aggregate by position, so their order has to match the fields of
// Transcript.
Transcript transcript(QStringList header, QList<Segment> segments, std::optional<QString> footer = std::nullopt,
                      bool paragraphs = false)
{
    return Transcript{std::move(header), std::move(segments), std::move(footer), paragraphs};
}

// Says which checks a case takes part in. A one-way case is one where reading and writing aren't
// inverse: CR LF line ends are read, for instance, but rendering writes line feeds alone.
enum class Direction { both, reads, writes };

struct FormatCase {
    const char* name;
    Direction direction;
    QString text;
    Transcript value;
};

const QString kSource = QStringLiteral("Transcribed with https://example.org and Gemini 3.5 Transcribe via Google Gemini \u00B7 26 Sep 2026 \u00B7 3 min");
// Sets the recording's start at 14:03:00, so a line written [14:03:03] starts at 3 s and one
// written [15:00:00] at 57 minutes, 3420 s.
const QString kClockNote = QStringLiteral("Edited: clock times from 2026-09-26T14:03:00+02:00");

QList<FormatCase> formatCases()
{
    // As the last line after an empty one this is the footer. With one more line feed behind it,
    // it no longer is, and it reads as an ordinary segment.
    const QString sig = Transcript::signature();
    // One character more than a label may have, so the colon after it stays in the text; its first
    // 60 characters do make a label.
    const QString longSpeaker = QString(61, u'x');
    return {
        {"whole file", Direction::both,
         file({"2026-09-26 14.03 Weekly sync", kSource, "Attendees: Ann <ann@example.org> \u00B7 bob@example.org", "",
               "[00:00:03] Speaker 1: Hello", "Untimed line", "[01:02:03] Speaker 2: Yes", "", sig}),
         transcript({"2026-09-26 14.03 Weekly sync", kSource, "Attendees: Ann <ann@example.org> \u00B7 bob@example.org"},
                    {line(3, "Speaker 1", "Hello"), line({}, {}, "Untimed line"), line(3723, "Speaker 2", "Yes")}, sig)},
        {"paragraphs", Direction::both, file({"Title", "", "[00:00:01] A: One", "", "Two", "", "B: Three", "", sig}),
         transcript({"Title"}, {line(1, "A", "One"), line({}, {}, "Two"), line({}, "B", "Three")}, sig, true)},
        {"one paragraph renders as plain layout", Direction::writes, file({"T", "", "Only"}), transcript({"T"}, {line({}, {}, "Only")}, {}, true)},
        {"one line reads as plain layout", Direction::both, file({"T", "", "Only"}), transcript({"T"}, {line({}, {}, "Only")})},
        {"paragraphs with an empty line render", Direction::writes, file({"T", "", "a", "", "", "", "b"}),
         transcript({"T"}, {line({}, {}, "a"), line({}, {}, ""), line({}, {}, "b")}, {}, true)},
        {"paragraphs with an empty line read plain", Direction::reads, file({"T", "", "a", "", "", "", "b"}),
         transcript({"T"}, {line({}, {}, "a"), line({}, {}, ""), line({}, {}, ""), line({}, {}, ""), line({}, {}, "b")})},
        {"empty header", Direction::both, file({"", "[00:00:05] Hi"}), transcript({}, {line(5, {}, "Hi")})},
        {"footer without segments", Direction::both, file({"Title", "", sig}), transcript({"Title"}, {}, sig)},
        {"empty file", Direction::both, QStringLiteral("\n"), transcript({}, {})},
        {"no header after line 11", Direction::reads, file({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "", "x"}),
         transcript({}, {line({}, {}, "1"), line({}, {}, "2"), line({}, {}, "3"), line({}, {}, "4"), line({}, {}, "5"),
                         line({}, {}, "6"), line({}, {}, "7"), line({}, {}, "8"), line({}, {}, "9"), line({}, {}, "10"),
                         line({}, {}, "11"), line({}, {}, ""), line({}, {}, "x")})},
        {"header at line 10", Direction::both, file({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "", "x"}),
         transcript({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, {line({}, {}, "x")})},
        {"timed first line is no header", Direction::reads, file({"[00:00:03] Speaker 1: Hi", "", "[00:00:04] Speaker 2: Yo"}),
         transcript({}, {line(3, "Speaker 1", "Hi"), line(4, "Speaker 2", "Yo")}, {}, true)},
        {"CR LF line ends", Direction::reads, QStringLiteral("T\r\n\r\nA: x\r\ny\r\n"), transcript({"T"}, {line({}, "A", "x"), line({}, {}, "y")})},
        {"two final line feeds keep no footer", Direction::reads, file({"T", "", "a", "b", "", sig, ""}),
         transcript({"T"}, {line({}, {}, "a"), line({}, {}, "b"), line({}, {}, ""), line({}, {}, sig), line({}, {}, "")})},
        {"h:mm:ss", Direction::reads, file({"", "[1:02:03] Host: Yes"}), transcript({}, {line(3723, "Host", "Yes")})},
        {"m:ss", Direction::reads, file({"", "[02:03] Host: Yes"}), transcript({}, {line(123, "Host", "Yes")})},
        {"fields past 59", Direction::reads, file({"", "[1:75] x"}), transcript({}, {line(135, {}, "x")})},
        {"no space after the time", Direction::reads, file({"", "[00:00:03]Host: Yes"}), transcript({}, {line(3, "Host", "Yes")})},
        {"bracket that is no time", Direction::both, file({"", "[soon] Host: Yes"}), transcript({}, {line({}, "[soon] Host", "Yes")})},
        {"four fields", Direction::both, file({"", "[1:2:3:4] x"}), transcript({}, {line({}, {}, "[1:2:3:4] x")})},
        {"empty field", Direction::both, file({"", "[1::3] x"}), transcript({}, {line({}, {}, "[1::3] x")})},
        {"time past 64 bits", Direction::both, file({"", "[99999999999999999999:00] x"}), transcript({}, {line({}, {}, "[99999999999999999999:00] x")})},
        {"fraction rounds down", Direction::writes, file({"", "[01:02:03] Host: Yes"}), transcript({}, {line(3723.9, "Host", "Yes")})},
        {"hours past a day", Direction::writes, file({"", "[100:00:00] x"}), transcript({}, {line(360000, {}, "x")})},
        {"negative start", Direction::writes, file({"", "[00:00:00] x"}), transcript({}, {line(-4, {}, "x")})},
        {"starts past the bound are written clamped", Direction::writes,
         file({"", "[2500000000000:00:00] x", "[2499999999999:59:59] y"}),
         transcript({}, {line(1e20, {}, "x"), line(8999999999999999.0, {}, "y")})},
        {"unlabelled text that looks like a label", Direction::reads, file({"", "Note: the budget"}), transcript({}, {line({}, "Note", "the budget")})},
        {"label over 60 characters", Direction::both, file({"", longSpeaker + ": x"}), transcript({}, {line({}, {}, longSpeaker + ": x")})},
        {"label of 60 characters", Direction::both, file({"", longSpeaker.left(60) + ": x"}), transcript({}, {line({}, longSpeaker.left(60), "x")})},
        {"leading colon", Direction::both, file({"", ": x"}), transcript({}, {line({}, {}, ": x")})},
        {"untimed text with a time renders", Direction::writes, file({"", "[00:05] late"}), transcript({}, {line({}, {}, "[00:05] late")})},
        {"untimed text with a time reads timed", Direction::reads, file({"", "[00:05] late"}), transcript({}, {line(5, {}, "late")})},
        {"line breaks in a text", Direction::writes, file({"", "a b  c d e"}), transcript({}, {line({}, {}, "a\nb\r\nc\u2028d\u0085e")})},
        {"clock times", Direction::both, file({"T", kClockNote, "", "[14:03:03] A: x", "[15:00:00] B: y"}),
         transcript({"T", kClockNote}, {line(3, "A", "x"), line(3420, "B", "y")})},
        {"clock times in UTC", Direction::both,
         file({"T", "Edited: paragraphs \u00B7 clock times from 2026-09-26T12:03:00Z", "", "[12:03:10] x"}),
         transcript({"T", "Edited: paragraphs \u00B7 clock times from 2026-09-26T12:03:00Z"}, {line(10, {}, "x")})},
        {"clock times past midnight", Direction::both,
         file({"T", "Edited: clock times from 2026-09-26T23:59:00-05:00", "", "[23:59:30] x", "[00:01:30] y"}),
         transcript({"T", "Edited: clock times from 2026-09-26T23:59:00-05:00"}, {line(30, {}, "x"), line(150, {}, "y")})},
        {"unreadable clock item", Direction::both, file({"T", "Edited: clock times from yesterday", "", "[00:00:07] x"}),
         transcript({"T", "Edited: clock times from yesterday"}, {line(7, {}, "x")})},
        {"only the first clock item counts", Direction::both,
         file({"T", "Edited: clock times from 2026-02-30T10:00:00Z \u00B7 clock times from 2026-09-26T12:03:00Z", "", "[00:00:07] x"}),
         transcript({"T", "Edited: clock times from 2026-02-30T10:00:00Z \u00B7 clock times from 2026-09-26T12:03:00Z"}, {line(7, {}, "x")})},
        // The wrap within the day is taken on the exact count of seconds: 2^63 - 1 and -2^63.
        {"clock time of the largest count of seconds", Direction::reads,
         file({"T", "Edited: clock times from 2026-09-26T14:03:00Z", "", "[153722867280912930:7] x"}),
         transcript({"T", "Edited: clock times from 2026-09-26T14:03:00Z"}, {line(5227, {}, "x")})},
        {"clock time of the smallest count of seconds", Direction::reads,
         file({"T", "Edited: clock times from 2026-09-26T14:03:00Z", "", "[-153722867280912930:-8] x"}),
         transcript({"T", "Edited: clock times from 2026-09-26T14:03:00Z"}, {line(66412, {}, "x")})},
        {"title starting with a bracket", Direction::both,
         file({"[Draft] Weekly sync", kSource, "Attendees: Ann \u00B7 Bob", "", "[00:00:03] Ann: Hi"}),
         transcript({"[Draft] Weekly sync", kSource, "Attendees: Ann \u00B7 Bob"}, {line(3, "Ann", "Hi")})},
        {"title that reads as a time, with the source line", Direction::both,
         file({"[10:30] Standup", Transcript::signature() + " and X via OpenRouter \u00B7 1 Oct 2026 \u00B7 5 min", "", "Hi"}),
         transcript({"[10:30] Standup", Transcript::signature() + " and X via OpenRouter \u00B7 1 Oct 2026 \u00B7 5 min"}, {line({}, {}, "Hi")})},
    };
}

} // namespace

// Times in a case are worth tracing by hand when one fails. [1:75] is 60 + 75 = 135 s, as fields
// may pass 59. With clock times, the written time less the recording's start is wrapped into one
// day: 2^63 - 1 s leaves 55807 s within a day, less 50580 s for 14:03:00 gives 5227. [00:01:30]
// after a start at 23:59:00 gives 150.
TEST(TranscriptFormat, ReadsAndWritesEveryCase)
{
    for (const FormatCase& c : formatCases()) {
        // Names the case in each failure below, as the loop would otherwise hide which one it was.
        SCOPED_TRACE(c.name);
        // Reading can lose what was written: an empty segment between two paragraphs becomes three
        // empty lines in a row, which come back as plain segments and not as paragraphs.
        if (c.direction != Direction::writes) {
            EXPECT_EQ(Transcript::parse(c.text), c.value);
        }
        // Writing clamps and cuts: a negative start becomes 00:00:00, 3723.9 s becomes 01:02:03,
        // and 1e20 s stops at 9e15 s, which is 2500000000000 hours. Line breaks within a text
        // become spaces, since a segment has one line.
        if (c.direction != Direction::reads) {
            EXPECT_EQ(c.value.render(), c.text);
        }
        if (c.direction == Direction::both) {
            EXPECT_EQ(Transcript::parse(c.value.render()), c.value);
        }
    }
}

// The text added to a reader in pieces cut at `cuts`, with the part it told after each piece.
struct ReadInPieces {
    Transcript whole;
    // One entry for each cut, without a value where the reader couldn't tell anything yet.
    QList<std::optional<Transcript>> parts;
};

// Cuts must ascend and lie within the text, since each piece runs from the cut before it. Cuts {1,
// 3} in a text of four characters add pieces of 1, 2 and 1, and give two parts: none is asked for
// after the last piece. A cut at 0 or at the end adds an empty piece, which the reader has to
// accept.
ReadInPieces readInPieces(QStringView text, const QList<qsizetype>& cuts)
{
    Transcript::Reader reader;
    ReadInPieces read;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        reader.add(text.sliced(from, cut - from));
        read.parts.append(reader.part());
        from = cut;
    }
    reader.add(text.sliced(from));
    read.whole = reader.finish();
    return read;
}

// A part is the whole's header and first segments, without the footer.
void expectBeginning(const std::optional<Transcript>& part, const Transcript& whole)
{
    // Having no part is right at any point, so this alone wouldn't notice a reader that never
    // tells one. The test of what a part holds covers that.
    if (!part)
        return;
    EXPECT_EQ(part->header, whole.header);
    // The footer and the paragraph layout depend on the last lines, so a part can't claim either.
    EXPECT_FALSE(part->footer);
    EXPECT_FALSE(part->paragraphs);
    // Stops here if the part is longer, because first() below needs a count within the list. It
    // leaves only this function, not the test that called it.
    ASSERT_LE(part->segments.size(), whole.segments.size());
    EXPECT_EQ(part->segments, whole.segments.first(part->segments.size()));
}

// Cutting everywhere also splits times, labels, separators and CR LF pairs, so a reader that
// decides too early on half a line fails here.
TEST(TranscriptFormat, ReadsEveryCaseInPiecesCutAnywhere)
{
    for (const FormatCase& c : formatCases()) {
        // The text of such a case needn't read back as its value.
        if (c.direction == Direction::writes)
            continue;
        SCOPED_TRACE(c.name);
        QList<qsizetype> everyCharacter;
        // Runs up to and including the size, so that both the first and the last piece are empty
        // once.
        for (qsizetype cut = 0; cut <= c.text.size(); ++cut) {
            const ReadInPieces read = readInPieces(c.text, {cut});
            EXPECT_EQ(read.whole, c.value) << "cut at " << cut;
            expectBeginning(read.parts[0], c.value);
            everyCharacter.append(cut);
        }
        // Cuts at 0, 1, 2 and on to the size: the reader gets an empty piece, then single UTF-16
        // units, then another empty piece, and is asked for a part after each but the last.
        const ReadInPieces read = readInPieces(c.text, everyCharacter);
        EXPECT_EQ(read.whole, c.value);
        for (const std::optional<Transcript>& part : read.parts)
            expectBeginning(part, c.value);
    }
}

// The reader holds back the unfinished last line and the two whole lines before it, because an
// empty line and the signature could still prove to be the footer. With A to D whole and "E: fi"
// begun, only A and B are told. Eleven whole lines without a header give nine for the same reason.
// Nothing is told while the header is open or the lines so far could still be paragraphs.
TEST(TranscriptFormat, APartHoldsOnlyWhatTheRestCantChange)
{
    const QString sig = Transcript::signature();
    const struct {
        const char* name;
        QString first;  // what was read when the part is asked for
        // Added after the part is asked for; empty where the first piece is already the whole
        // text.
        QString rest;
        QList<Segment> part;  // none: no part
    } cases[] = {
        {"a line cut by the part's end waits, and the two before it",
         file({"Call", "", "[00:00:01] A: one", "[00:00:02] B: two", "[00:00:03] C: three", "[00:00:04] D: four"})
             + "[00:00:05] E: fi",
         "ve\n", {line(1, "A", "one"), line(2, "B", "two")}},
        {"a line cut between its carriage return and line feed",
         "Call\r\n\r\nA: one\r\nB: two\r\nC: three\r\nD: four\r\nE: five\r", "\nF: six\r\n",
         {line({}, "A", "one"), line({}, "B", "two")}},
        {"the last lines may be the footer", file({"Call", "", "a", "b", "c", ""}) + sig + u'\n', {},
         {line({}, {}, "a"), line({}, {}, "b"), line({}, {}, "c")}},
        {"the paragraph layout is known only at the end", file({"Call", "", "a", "", "b", "", "c", "", "d"}), "e\n", {}},
        {"a layout broken only in the last lines", file({"Call", "", "a", "", "b", "", "c", "d"}), "e\n", {}},
        {"the header is undecided before an empty line", file({"1", "2", "3", "4", "5", "6"}), file({"", "x"}), {}},
        {"no header after line 11", file({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}), file({"", "x"}),
         {line({}, {}, "1"), line({}, {}, "2"), line({}, {}, "3"), line({}, {}, "4"), line({}, {}, "5"),
          line({}, {}, "6"), line({}, {}, "7"), line({}, {}, "8"), line({}, {}, "9")}},
        {"a header's clock times", file({"T", kClockNote, "", "[14:03:03] A: x", "[15:00:00] B: y", "C: z", "D: w"}), {},
         {line(3, "A", "x"), line(3420, "B", "y")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = c.first + c.rest;
        const ReadInPieces read = readInPieces(text, {c.first.size()});
        // Reading the same text in one go gives the reference, both for the finished result and
        // for what the part may contain.
        const Transcript whole = Transcript::parse(text);
        EXPECT_EQ(read.whole, whole);
        // An empty expected list stands for no part at all, not for a part without segments.
        ASSERT_EQ(read.parts[0].has_value(), !c.part.isEmpty());
        if (read.parts[0]) {
            EXPECT_EQ(read.parts[0]->segments, c.part);
            expectBeginning(read.parts[0], whole);
        }
    }
}

TEST(TranscriptFormat, EveryLineKeepsItsOwnSpeakerAmongMany)
{
    // More labels than a reader keeps at hand, coming back in changing orders; some of the
    // same length and last character.
    const QStringList labels{"Ann", "Bob", "Cy", "Dr. Lee", "Mr. Lee", "Speaker 1", "Speaker 2", "Speaker 11",
                             "Speaker 21", "\u00C9mile", "e\u0301mile", "Host"};
    QStringList lines{"Weekly", ""};
    QList<Segment> segments;
    for (int i = 0; i < 90; ++i) {
        const QString& label = labels[(i * 7 + i / 13) % labels.size()];
        const QString text = QStringLiteral("line %1").arg(i);
        lines.append(QStringLiteral("[00:%1:%2] ").arg(i / 60, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')) + label + ": " + text);
        segments.append(line(i, label, text));
    }
    const Transcript expected = transcript({"Weekly"}, segments);
    EXPECT_EQ(Transcript::parse(file(lines)), expected);
    EXPECT_EQ(expected.render(), file(lines));
}

TEST(TranscriptFormat, SignatureIsTheProductsSecureAddress)
{
    EXPECT_TRUE(Transcript::signature().startsWith(QLatin1String("Transcribed with https://")));
    // The address comes last, so that the source line can go on with " and" and the model.
    EXPECT_TRUE(Transcript::signature().endsWith(ParleyminderAddresses::siteURL()));
    // The cases write this separator out by hand, so a change to it has to show here as well.
    EXPECT_EQ(Transcript::editNoteSeparator, QStringLiteral(" \u00B7 "));
}

TEST(TranscriptFormat, TimestampsParseAndFormat)
{
    // Fields may carry a sign and are simply added up: 60 - 30 = 30.
    EXPECT_EQ(Transcript::parseTimestamp(u"+1:-30"), 30.0);
    EXPECT_EQ(Transcript::parseTimestamp(u"01:02:03"), 3723.0);
    // Refused are a lone field, more than three, a space or letter within a field, empty fields,
    // digits other than ASCII ones, and a count too large for 64 bits.
    for (const char16_t* bad : {u"5", u"1:2:3:4", u"1: 2", u"a:00", u"", u":", u"1:2:", u"١:٠٠", u"99999999999999999999:00"})
        EXPECT_FALSE(Transcript::parseTimestamp(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    // Rounds down, so a line is never given a time later than its start.
    EXPECT_EQ(Transcript::formatTimestamp(59.999), QStringLiteral("00:00:59"));
    // Hours go on past a day: 172801 s is 48:00:01, not 00:00:01.
    EXPECT_EQ(Transcript::formatTimestamp(86400 * 2 + 1), QStringLiteral("48:00:01"));
}

// startLength gives the length that startFormatter's text will have, and the two must agree for
// each header. Elapsed hours widen the text: 100 hours take 9 characters and 1000 take 10. With
// clock times the same 100 hours wrap to 18:03:00, which is 8.
TEST(TranscriptFormat, AStartsLengthIsThatOfItsWrittenTime)
{
    const struct {
        const char* name;
        QStringList header;
        double start;
        qsizetype length;  // of the written "hh:mm:ss", counted by hand
    } cases[] = {
        {"the start", {"T"}, 0, 8},
        {"just under a minute", {"T"}, 59.999, 8},
        {"two days", {"T"}, 86400 * 2 + 1, 8},
        {"a hundred hours", {"T"}, 3600 * 100, 9},
        {"a thousand hours", {"T"}, 3600 * 1000 + 59, 10},
        {"negative", {"T"}, -5, 8},
        {"a clock time past midnight", {"T", kClockNote}, 3600 * 100, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The header alone decides between elapsed and clock times, so no segments are needed.
        const Transcript t = transcript(c.header, {});
        EXPECT_EQ(t.startLength()(c.start), c.length);
        EXPECT_EQ(t.startFormatter()(c.start).size(), c.length);
    }
}

TEST(TranscriptFormat, AttendeesLineAndItsReading)
{
    const QList<CalendarEvent::Attendee> attendees{{"N \u00B7 Smith", QStringLiteral("a@example.org")}, {"<>", std::nullopt}, {"", QStringLiteral("b@example.org")}};
    const QString lineText = Transcript::attendeesLine(attendees);
    EXPECT_EQ(lineText, QStringLiteral("Attendees: N Smith <a@example.org> \u00B7 b@example.org"));
    // Only the first attendees line is read, so Later doesn't appear.
    const Transcript t = transcript({"T", lineText, "Attendees: Later <l@example.org>"}, {});
    const QList<CalendarEvent::Attendee> expected{{"N Smith", QStringLiteral("a@example.org")}, {"", QStringLiteral("b@example.org")}};
    EXPECT_EQ(t.attendees(), expected);
    EXPECT_EQ(Transcript::attendeesLine({}), QStringLiteral("Attendees: "));

    // Odd items, read one by one: white space around a name goes, an empty item is skipped, and a
    // bare address becomes an email without a name. A bracket that is never closed leaves the
    // whole item as the name, and of two bracketed pieces only the last is the address.
    const Transcript items = transcript({"Attendees: \tAnn Lee  \u00B7  \u00B7 c@example.org \u00B7 Bo <b@example.org \u00B7 Al <x> <al@example.org>"}, {});
    const QList<CalendarEvent::Attendee> read{{"Ann Lee", std::nullopt}, {"", QStringLiteral("c@example.org")},
                                             {"Bo <b@example.org", std::nullopt}, {"Al <x>", QStringLiteral("al@example.org")}};
    EXPECT_EQ(items.attendees(), read);
    EXPECT_TRUE(transcript({"T"}, {}).attendees().isEmpty());
}

// Trimming covers Unicode spaces such as the ideographic, no-break and thin ones, not just ASCII.
// Line breaks are kept: U+2028, U+0085 and a carriage return stay part of the name.
TEST(TranscriptFormat, AttendeeItemsLoseEveryWhiteSpaceButLineBreaks)
{
    const struct {
        QString item;
        CalendarEvent::Attendee attendee;
    } cases[] = {
        {QStringLiteral("\u3000bob@example.org\u3000"), {"", QStringLiteral("bob@example.org")}},
        {QStringLiteral("\u00A0Ann Lee\u00A0"), {"Ann Lee", std::nullopt}},
        {QStringLiteral("\u2009Ann <ann@example.org>\u202F"), {"Ann", QStringLiteral("ann@example.org")}},
        {QStringLiteral("\t\u2003Cy\u205F \u1680"), {"Cy", std::nullopt}},
        {QStringLiteral("\u2028Di\u0085"), {QStringLiteral("\u2028Di\u0085"), std::nullopt}},
        {QStringLiteral(" Ed\r"), {"Ed\r", std::nullopt}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.item.toStdString());
        const QList<CalendarEvent::Attendee> read = transcript({"Attendees: " + each.item}, {}).attendees();
        // Stops the test before read[0] is used on an empty list.
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].name, each.attendee.name);
        EXPECT_EQ(read[0].email, each.attendee.email);
    }
}

TEST(TranscriptFormat, BracketedTitleKeepsItsHeader)
{
    // The first line starts with a bracket but holds no time, so it stays the title and the
    // attendees line below it is still found in the header.
    const Transcript t = Transcript::parse(file({"[Draft] Weekly sync", kSource, "Attendees: Ann \u00B7 Bob", "", "[00:00:03] Ann: Hi"}));
    EXPECT_EQ(t.attendees(), (QList<CalendarEvent::Attendee>{{"Ann", std::nullopt}, {"Bob", std::nullopt}}));
    EXPECT_EQ(t.speakers(), QList<QString>{"Ann"});
    // A timed first line still means there is no header.
    EXPECT_TRUE(Transcript::parse(file({"[00:00:01] Attendees: Ann", "", "x"})).header.isEmpty());
}

// Where attendees come from the first line of their kind, the edit note is the last. The note is
// returned as written, with its empty item, while editItems drops the prefix and the empty items,
// leaving a and b.
TEST(TranscriptFormat, EditNoteIsTheLastEditedLine)
{
    const Transcript t = transcript({"T", "Edited: first", "Edited: a \u00B7  \u00B7 b"}, {});
    EXPECT_EQ(t.editNote(), QStringLiteral("Edited: a \u00B7  \u00B7 b"));
    EXPECT_EQ(t.editItems(), (QList<QString>{"a", "b"}));
    // A note with nothing but separators has no items, which differs from having no note at all.
    EXPECT_TRUE(transcript({"T", "Edited:  \u00B7  \u00B7 "}, {}).editItems().isEmpty());
    EXPECT_FALSE(transcript({"T"}, {}).editNote().has_value());
}

TEST(TranscriptFormat, SpeakersAndRenaming)
{
    const Transcript t = transcript({"T"}, {line(1, "B", "x"), line(2, {}, "y"), line(3, "A", "z"), line(4, "B", "w")}, Transcript::signature());
    // In the order they first speak, not sorted, each once; the line without a speaker adds
    // nothing.
    EXPECT_EQ(t.speakers(), (QList<QString>{"B", "A"}));
    // Names are cleaned before use, since a colon would end the label early and a line break would
    // split the line. Colons and runs of white space become single spaces. The new name for A has
    // nothing left after that, so A keeps the old one.
    const Transcript renamed = t.renamingSpeakers({{"B", "  Dr.:  Chair\n Person "}, {"A", " : : "}});
    EXPECT_EQ(renamed.segments[0].speaker, QStringLiteral("Dr. Chair Person"));
    EXPECT_EQ(renamed.segments[2].speaker, QStringLiteral("A"));
    EXPECT_EQ(renamed.header, t.header);
    EXPECT_EQ(renamed.footer, t.footer);
    EXPECT_EQ(Transcript::cleanSpeakerName(QString(70, u'n')), QString(60, u'n'));
    // Sixty characters, not sixty code units.
    const QString accented = QString(70, u'e').replace(QStringLiteral("e"), QStringLiteral("e\u0301"));
    // Each accented letter here is two code units, so 60 characters are 120 of the 140 units. A
    // cut at 60 units would keep only 30 letters.
    EXPECT_EQ(Transcript::cleanSpeakerName(accented), accented.left(120));
}

// Only the extension of the last path component is replaced. The dot in "14.03" stays, and a dot
// in the folder's name isn't taken for an extension, so "Call" just gains one.
TEST(TranscriptFormat, TextFileBesideTheRecording)
{
    EXPECT_EQ(Transcript::textURL("/r/2026-09-26 14.03 Call.m4a"), QStringLiteral("/r/2026-09-26 14.03 Call.txt"));
    EXPECT_EQ(Transcript::textURL("/r/a.b/Call"), QStringLiteral("/r/a.b/Call.txt"));
}

// Follows one set of options through three routes. The length is in minutes for 180 s and 47 * 60
// s but in seconds for 30 s, and the parts are told only when there is more than one.
TEST(TranscriptFormat, SourceHeaderLine)
{
    ManualClock clock(QDateTime(QDate(2026, 9, 26), QTime(10, 0), Qt::UTC));
    TranscriptionOptions options;
    options.model = ModelChoice{Route::gemini, QStringLiteral("gemini-3.5-transcribe")};
    options.modelName = QStringLiteral("Gemini 3.5 Transcribe");
    EXPECT_EQ(TranscriptionService::headerLine(options, 180, 1, clock),
              Transcript::signature() + QStringLiteral(" and Gemini 3.5 Transcribe via Google Gemini \u00B7 26 Sep 2026 \u00B7 3 min"));
    options.model.route = Route::openRouter;
    // The clock is moved because the day in the line is the clock's, not one kept in the options.
    clock.setNow(QDateTime(QDate(2026, 10, 8), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(TranscriptionService::headerLine(options, 47 * 60, 12, clock),
              Transcript::signature() + QStringLiteral(" and Gemini 3.5 Transcribe via OpenRouter \u00B7 8 Oct 2026 \u00B7 47 min \u00B7 12 parts"));
    // With the name gone, the line has to take the display name for the account route and this
    // model.
    options.modelName.reset();
    options.model = ModelChoice{Route::account, QStringLiteral("openai/whisper-large-v3")};
    // Hides the segment helper of the same name for the rest of the test.
    const QString line = TranscriptionService::headerLine(options, 30, 2, clock);
    EXPECT_TRUE(line.contains(QLatin1String(" and ") + displayName(Route::account, options.model.model) + QStringLiteral(" via Parleyminder \u00B7 "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("30 s \u00B7 2 parts")));
}
