/*
 * Checks how a recording's transcript is turned into text, links, highlights and scroll positions,
 * first on plain data and then on a live view. The data checks build TranscriptLines from a
 * Transcript and compare its text, rows and segment ranges with strings written out by hand or
 * with a second build. The view checks go through TranscriptViewRig: they set its transcript, call
 * follow() with a time and search terms, and read back what plays, what is highlighted and where
 * the view has scrolled. Positions are offsets into the whole text, and characterRect() turns them
 * into points for simulated mouse events. A long transcript is made over several turns of the
 * event loop, so those checks wait for isComplete() before they rely on the whole text.
 */
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "MainWindow/Transcript/TranscriptLines.h"
#include "Transcription/Transcript.h"
#include "MainWindow/Transcript/TranscriptViewRig.h"
#include "UI/RowHeights.h"

#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

using namespace pm;

namespace {

using test::TranscriptViewRig;

// A transcript as the pane reads it from a file written for the check.
Transcript fromFile(const QString& text)
{
    // The folder and its file are deleted when this function returns, so the state has to hold the
    // whole text by then. The transcript is returned by value for the same reason.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("2025-03-04 10.30 Call.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing writes out what QFile still buffers; without it the read below could find a short or
    // empty file.
    file.close();
    const RecordingDetailModel::TranscriptState state = RecordingDetailModel::read(path);
    // An ASSERT cannot stand here, as it returns without a value and this function has to return a
    // transcript. A failed read is therefore reported with its message, and the check goes on.
    EXPECT_TRUE(state.isLoaded()) << state.message.toStdString();
    return state.transcript;
}

// The text as the view draws it, every line made.
TranscriptLines madeLines(const Transcript& transcript)
{
    TranscriptLines lines(transcript);
    // build() takes a deadline and tells whether it finished. With one that never expires, a
    // single call has to make all the rows.
    EXPECT_TRUE(lines.build(QDeadlineTimer(QDeadlineTimer::Forever)));
    return lines;
}

// The look of the character at the location.
std::optional<TranscriptLines::Part> partAt(const TranscriptLines& lines, qsizetype location)
{
    const qsizetype row = lines.rowAt(location);
    // Spans count from the start of their row, so the location in the whole text is first reduced
    // to an offset in that row.
    const qsizetype at = location - lines.rowStart(row);
    const QList<TranscriptLines::Span> spans = lines.row(row).spans;
    // Takes the first span that ends beyond the offset, which relies on the spans being in order.
    // With spans of 0 to 8 and 8 to 13, offset 7 falls in the first and offset 8 in the second,
    // since 8 < 8 fails.
    const auto span = std::find_if(spans.begin(), spans.end(), [at](const auto& each) { return at < each.from + each.length; });
    return span == spans.end() ? std::nullopt : std::optional(span->part);
}

// The time links the view opens, in order: one for each run of time characters.
QStringList links(const TranscriptLines& lines)
{
    QStringList found;
    for (qsizetype row = 0; row < lines.rowCount(); ++row) {
        for (const TranscriptLines::Span& span : lines.row(row).spans) {
            // An empty time span gives no link. A row with a longer one has to belong to a segment
            // that has a start, as both optionals are dereferenced below.
            if (span.part == TranscriptLines::Part::time && span.length > 0)
                found.append(RecordingTranscriptView::link(*lines.transcript().segments[*lines.segment(row)].start));
        }
    }
    return found;
}

// One file and what has to come of it: the text on disk, the text shown, the links in order, and
// whether there is a column for the times.
struct TextCase {
    const char* name;
    QString file;
    // Written without the line break that ends the last line; the check adds it.
    QString plain;
    QStringList links;
    bool indented;
};

// Goes into both the file and the expected text of the footer cases, so these do not depend on its
// wording.
const QString kSignature = Transcript::signature();

QList<TextCase> textCases()
{
    // In the expected text a time loses its brackets and is followed by a tab. A segment without a
    // time gets the bare tab if another segment has one, and nothing if none has. Links hold
    // seconds from the start of the recording even where the file shows clock times: with a start
    // of 10:30:00, the line at 10:31:15 links to 75.0 but still reads 10:31:15.
    return {
        {"header and timed speakers",
         "2025-03-04 10.30 Call\nModel: Gemini 2.5 Flash\n\n[00:00:00] Speaker 1: Morning.\n"
         "[00:01:15] Speaker 2: Hi there.\n[00:02:00] Speaker 1: Shall we?\n",
         "2025-03-04 10.30 Call\nModel: Gemini 2.5 Flash\n\n00:00:00\tSpeaker 1: Morning.\n"
         "00:01:15\tSpeaker 2: Hi there.\n00:02:00\tSpeaker 1: Shall we?",
         {"parleyminder-time:0.0", "parleyminder-time:75.0", "parleyminder-time:120.0"}, true},
        {"no timed segment", "Title\n\nAna: one\ntwo\n", "Title\n\nAna: one\ntwo", {}, false},
        {"timed and untimed", "Title\n\n[00:00:05] Ana: one\ntwo\n", "Title\n\n00:00:05\tAna: one\n\ttwo",
         {"parleyminder-time:5.0"}, true},
        {"footer without segments", "Title\n\n" + kSignature + "\n", "Title\n\n" + kSignature, {}, false},
        {"footer after segments", "Title\n\n[00:00:01] x\n\n" + kSignature + "\n",
         "Title\n\n00:00:01\tx\n\n" + kSignature, {"parleyminder-time:1.0"}, true},
        {"markup shows literally",
         "Title\n\n[00:00:01] <b>Ana</b>: <i>hi</i> <a href=\"parleyminder-time:9\">nine</a> [x](parleyminder-time:7)\n",
         "Title\n\n00:00:01\t<b>Ana</b>: <i>hi</i> <a href=\"parleyminder-time:9\">nine</a> [x](parleyminder-time:7)",
         {"parleyminder-time:1.0"}, true},
        {"clock times",
         "Call\nEdited: clock times from 2025-03-04T10:30:00+01:00\n\n[10:30:00] Ana: hi\n[10:31:15] Bo: yo\n",
         "Call\nEdited: clock times from 2025-03-04T10:30:00+01:00\n\n10:30:00\tAna: hi\n10:31:15\tBo: yo",
         {"parleyminder-time:0.0", "parleyminder-time:75.0"}, true},
    };
}

TEST(TranscriptText, LaysOutEachKindOfFile)
{
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.name);
        const Transcript transcript = fromFile(c.file);
        const TranscriptLines lines = madeLines(transcript);
        const QString text = lines.text(0, lines.length());
        // The text ends its last line with a line break too, so a file that ends without a shown
        // break still gets one here.
        EXPECT_EQ(text, c.plain + u'\n');
        // Only the times the view makes are links.
        EXPECT_EQ(links(lines), c.links);
        const QList<TranscriptLines::SegmentRange> ranges = lines.segments();
        // Has to stop the check on a mismatch, because the loop indexes both lists with the same
        // number.
        ASSERT_EQ(ranges.size(), transcript.segments.size());
        for (qsizetype i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(ranges[i].start, transcript.segments[i].start);
            // A segment's range is its whole line.
            EXPECT_TRUE(lines.beginsLine(lines.rowAt(ranges[i].location)));
            // The range takes in the line break that ends the line. Exactly one break, at the very
            // end, shows that the range neither stops short nor runs into the next line.
            const QString line = text.mid(ranges[i].location, ranges[i].length);
            EXPECT_TRUE(line.endsWith(u'\n'));
            EXPECT_EQ(line.count(u'\n'), 1);
        }
        // The column: timed text starts after the time and wraps under itself.
        EXPECT_EQ(TranscriptTextStyles(transcript, lines.isTimed()).timeColumn > 0, c.indented);
    }
}

TEST(TranscriptText, SpeakersAreBoldAndLineBreaksBecomeSpaces)
{
    using Part = TranscriptLines::Part;
    Transcript transcript;
    // The carriage return and the line feed each become a space of their own, so "two\r\nthree"
    // gets two spaces and the shown text stays as long as the stored one. The second segment has
    // no time, but starts with a tab because the first has one.
    transcript.segments = {{12, QStringLiteral("Ana"), QStringLiteral("one\ntwo\r\nthree")},
                           {std::nullopt, std::nullopt, QStringLiteral("plain")}};
    const TranscriptLines lines = madeLines(transcript);
    EXPECT_EQ(lines.text(0, lines.length()), QStringLiteral("00:00:12\tAna: one two  three\n\tplain\n"));
    const qsizetype first = lines.segments()[0].location;
    // Counted from the start of the line, the time takes 0 to 7, the tab 8, "Ana" 9 to 11, the
    // colon and space 12 and 13, and "one" 14 to 16. So 10 is the "n" of "Ana" and 16 the "e" of
    // "one".
    EXPECT_EQ(partAt(lines, first + 10), Part::speaker) << "inside \"Ana\"";
    EXPECT_EQ(partAt(lines, first + 16), Part::body) << "inside \"one\"";
    EXPECT_EQ(partAt(lines, first + 2), Part::time);
    const TranscriptTextStyles styles(transcript, lines.isTimed());
    EXPECT_EQ(styles.format(Part::speaker).fontWeight(), QFont::Bold);
    EXPECT_NE(styles.format(Part::body).fontWeight(), QFont::Bold);
    EXPECT_EQ(styles.format(Part::time).toolTip(), QStringLiteral("Play from here"));
}

TEST(TranscriptText, AVeryLongLineIsFoldedOnlyOnScreen)
{
    constexpr qsizetype fold = TranscriptLines::kFoldLength;
    // The phrase has 23 characters. At a fold length of 4000 it is repeated 12000 / 23 = 521
    // times, which gives 11983 characters and so needs at least three rows.
    const QString words = QStringLiteral("everyone keeps talking ").repeated(int(3 * fold / 23));
    const QString letters = QString(3 * fold + 5, QLatin1Char('x'));
    // A surrogate pair across where a piece without spaces would end.
    QString pairs = QString(fold - 1, QLatin1Char('y')) + QString::fromUcs4(U"\U0001F600").repeated(int(fold));
    // In the last case 3999 letters come before the first pair at a fold length of 4000. That pair
    // takes the places 3999 and 4000, so a cut after exactly 4000 characters would tear it apart.
    const struct {
        const char* name;
        QString text;
        bool atSpaces;
    } cases[] = {{"words", words, true}, {"one word", letters, false}, {"surrogate pairs", pairs, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Transcript transcript;
        transcript.segments = {{3, QStringLiteral("Ana"), test.text}, {4, QStringLiteral("Bo"), QStringLiteral("after")}};
        TranscriptLines lines(transcript);
        ASSERT_TRUE(lines.build(QDeadlineTimer(QDeadlineTimer::Forever)));
        const QList<TranscriptLines::SegmentRange> ranges = lines.segments();
        ASSERT_EQ(ranges.size(), 2);
        // The first segment's rows: its range covers them all, and only them.
        QStringList pieces;
        qsizetype row = lines.rowAt(ranges[0].location);
        EXPECT_TRUE(lines.beginsLine(row));
        // Walks the rows that start inside the first segment's range. A range that is too short
        // would lose the last pieces, and one too long would pull in the row of the second
        // segment; the joined text below shows either.
        for (; row < lines.rowCount() && lines.rowStart(row) < ranges[0].location + ranges[0].length; ++row) {
            const QString piece = lines.row(row).text;
            // The time and the speaker do not count towards the fold length, so the first row may
            // be longer by these 14 characters.
            EXPECT_LE(piece.size(), fold + QStringLiteral("00:00:03\tAna: ").size());
            // The last piece ends where the text ends, so it need not end with a space.
            if (test.atSpaces && !lines.endsLine(row)) {
                EXPECT_TRUE(piece.endsWith(u' ')) << "folded after a space";
            }
            // A row ending in a high surrogate would leave the other half to the next row, and
            // neither row could draw the character.
            EXPECT_FALSE(piece.back().isHighSurrogate());
            EXPECT_EQ(lines.segment(row), 0);
            pieces.append(piece);
        }
        EXPECT_GT(pieces.size(), 2);
        // Joined with nothing in between, the pieces give the line back, so a fold neither drops
        // the space it follows nor adds anything.
        EXPECT_EQ(pieces.join(QString()), QStringLiteral("00:00:03\tAna: ") + test.text);
        // The ranges touch: the line break belongs to the segment it ends, and no position lies
        // between the two.
        EXPECT_EQ(ranges[1].location, ranges[0].location + ranges[0].length);
        EXPECT_EQ(lines.row(lines.rowAt(ranges[1].location)).text, QStringLiteral("00:00:04\tBo: after"));
        // The text itself is not folded: one line per segment, as it is copied.
        const QString line = QStringLiteral("00:00:03\tAna: ") + test.text + u'\n';
        EXPECT_EQ(lines.text(ranges[0].location, ranges[0].location + ranges[0].length), line);
        EXPECT_EQ(lines.text(0, lines.length()), line + QStringLiteral("00:00:04\tBo: after\n"));
    }
}

TEST(TranscriptText, ALineFoldsOnlyOnceItIsLongerThanTheFoldLength)
{
    // Written as a number because the cases depend on where the spaces fall. If the constant
    // changes, the check below stops the test and the cases have to be worked out again.
    constexpr qsizetype fold = 4000;
    ASSERT_EQ(TranscriptLines::kFoldLength, fold);
    // No space at the fold length: a line that fits must not be folded at its last space.
    const QString words = QStringLiteral("abcdef ").repeated(int(fold));
    // The phrase repeats every 7 characters with its space at the seventh. Place 3999 is 3999 % 7
    // = 2, a "c", and the last space before it is at 3996. Folding a text of exactly 4000 there
    // would wrongly give two rows.
    ASSERT_NE(words[fold - 1], u' ');
    const QString letters(3 * fold, QLatin1Char('x'));
    // Without spaces the rows are the length divided by 4000, rounded up: 8000 letters fill two
    // rows exactly, and 8001 need a third.
    const struct {
        const char* kind;
        QString text;
        qsizetype length;
        qsizetype rows;
    } cases[] = {
        {"words", words.left(fold - 1), fold - 1, 1},     {"words", words.left(fold), fold, 1},
        {"words", words.left(fold + 1), fold + 1, 2},     {"letters", letters.left(fold - 1), fold - 1, 1},
        {"letters", letters.left(fold), fold, 1},         {"letters", letters.left(fold + 1), fold + 1, 2},
        {"letters", letters.left(2 * fold), 2 * fold, 2}, {"letters", letters.left(2 * fold + 1), 2 * fold + 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " characters of " + c.kind);
        ASSERT_EQ(c.text.size(), c.length);
        Transcript transcript;
        // The same text serves as a header line and as a segment, so both have to fold at the same
        // length. The segment's line also has its time and speaker in front, and these must not
        // cost it a row.
        transcript.header = {c.text};
        transcript.segments = {{3, QStringLiteral("Ana"), c.text}};
        TranscriptLines lines(transcript);
        ASSERT_TRUE(lines.build(QDeadlineTimer(QDeadlineTimer::Forever)));
        // Counts one row, then one more for each row that does not end the line. For 8001 letters
        // the first two rows do not end it, so the count is 3. The row is passed by value, so the
        // caller's number stays as it was.
        const auto rowsOfLineFrom = [&](qsizetype row) {
            EXPECT_TRUE(lines.beginsLine(row));
            qsizetype rows = 1;
            for (; row < lines.rowCount() && !lines.endsLine(row); ++row)
                ++rows;
            return rows;
        };
        EXPECT_EQ(rowsOfLineFrom(0), c.rows) << "the rows of a header line";
        ASSERT_EQ(lines.segments().size(), 1);
        EXPECT_EQ(rowsOfLineFrom(lines.rowAt(lines.segments()[0].location)), c.rows) << "the rows of a segment's line";
    }
}

TEST(TranscriptText, AnyStretchOfTheTextReadsAsTheDocumentHoldsIt)
{
    // Mixes what can meet in one text: header lines, blank lines, a timed and an untimed segment,
    // a line with a speaker and one without, and a footer. The second segment has 11 * 900 = 9900
    // characters and so folds into at least three rows; stretches that start or end inside them
    // must show no trace of the folds.
    Transcript transcript;
    transcript.header = {QStringLiteral("Call"), QStringLiteral("Model: Gemini 2.5 Flash")};
    transcript.segments = {{0, QStringLiteral("Ana"), QStringLiteral("short")},
                           {5, std::nullopt, QStringLiteral("many words ").repeated(900)},
                           {std::nullopt, QStringLiteral("Bo"), QStringLiteral("one\ntwo")}};
    transcript.footer = Transcript::signature();
    TranscriptLines lines(transcript);
    ASSERT_TRUE(lines.build(QDeadlineTimer(QDeadlineTimer::Forever)));
    // The long segment ends with a space, which stays in front of its line break. The header and
    // the footer are set off by one blank line each.
    const QString whole = QStringLiteral("Call\nModel: Gemini 2.5 Flash\n\n00:00:00\tAna: short\n00:00:05\t")
        + QStringLiteral("many words ").repeated(900) + QStringLiteral("\n\tBo: one two\n\n") + Transcript::signature()
        + u'\n';
    ASSERT_EQ(lines.text(0, lines.length()), whole);
    // A fixed seed repeats the same stretches on each run with the same standard library, so a
    // failure can be looked at again.
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        // The upper bound is included, so a stretch may start or end at the very end of the text,
        // and one with equal ends has to come out empty.
        qsizetype from = std::uniform_int_distribution<qsizetype>(0, whole.size())(random);
        qsizetype to = std::uniform_int_distribution<qsizetype>(0, whole.size())(random);
        if (from > to)
            std::swap(from, to);
        ASSERT_EQ(lines.text(from, to), whole.mid(from, to - from)) << from << " to " << to;
    }
    // Every row starts where the previous ended, and the rows of one line share its segment.
    for (qsizetype row = 1; row < lines.rowCount(); ++row) {
        // Rows leave no gap and do not overlap, also across the line breaks, so each position
        // belongs to one row and rowAt() has one answer.
        EXPECT_EQ(lines.rowStart(row), lines.rowEnd(row - 1));
        if (!lines.beginsLine(row)) {
            EXPECT_EQ(lines.segment(row), lines.segment(row - 1));
        }
    }
}

TEST(TranscriptText, ALongerVersionGoesOnOnlyFromTheSameBeginning)
{
    // Has no footer, which the last check below shows to be a condition for going on from it.
    Transcript shorter;
    shorter.header = {QStringLiteral("Call")};
    shorter.segments = {{0, QStringLiteral("Ana"), QStringLiteral("one")}, {1, QStringLiteral("Bo"), QStringLiteral("two")}};
    Transcript longer = shorter;
    longer.segments.append({2, QStringLiteral("Ana"), QStringLiteral("three")});
    longer.footer = Transcript::signature();
    // Each change is made to a copy of the longer version, which would go on by itself, so a
    // refusal can only come from that change.
    const auto changed = [&](const std::function<void(Transcript&)>& change) {
        Transcript other = longer;
        change(other);
        return other;
    };
    const struct {
        const char* name;
        Transcript next;
        bool goesOn;
    } cases[] = {
        {"longer", longer, true},
        {"same", shorter, true},
        {"another header", changed([](Transcript& t) { t.header = {QStringLiteral("Other")}; }), false},
        {"a first segment changed", changed([](Transcript& t) { t.segments[1].text = QStringLiteral("too"); }), false},
        {"fewer segments", changed([](Transcript& t) { t.segments.remove(1, 2); }), false},
        {"paragraphs", changed([](Transcript& t) { t.paragraphs = true; }), false},
        {"no longer timed", changed([](Transcript& t) {
             for (Transcript::Segment& segment : t.segments)
                 segment.start.reset();
         }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TranscriptLines lines(shorter);
        ASSERT_TRUE(lines.build(QDeadlineTimer(QDeadlineTimer::Forever)));
        // Going on takes over the new transcript but leaves its added rows to another build(). A
        // refusal ends the case here, as the lines are then of no further use to the check.
        ASSERT_EQ(lines.continueWith(c.next), c.goesOn);
        if (!c.goesOn)
            continue;
        ASSERT_TRUE(lines.build(QDeadlineTimer(QDeadlineTimer::Forever)));
        // Rows added to the old ones have to equal those of a build from nothing. A leftover end
        // of the old text, or a wrong position after the join, would show in the ranges, the text
        // or the number of rows.
        TranscriptLines fresh(c.next);
        ASSERT_TRUE(fresh.build(QDeadlineTimer(QDeadlineTimer::Forever)));
        EXPECT_EQ(lines.segments(), fresh.segments());
        EXPECT_EQ(lines.text(0, lines.length()), fresh.text(0, fresh.length()));
        EXPECT_EQ(lines.rowCount(), fresh.rowCount());
    }
    // The lines read the transcript they were given without copying its segments: a huge one
    // would be copied whole on the main thread.
    TranscriptLines shared(shorter);
    ASSERT_TRUE(shared.build(QDeadlineTimer(QDeadlineTimer::Forever)));
    ASSERT_TRUE(shared.continueWith(longer));
    ASSERT_TRUE(shared.build(QDeadlineTimer(QDeadlineTimer::Forever)));
    // Qt lists share their data until one is changed, so equal pointers mean that nothing was
    // copied. constData() is needed for this: data() on a list that is shared would make the very
    // copy the check rules out.
    EXPECT_EQ(shared.transcript().segments.constData(), longer.segments.constData());
    EXPECT_EQ(shared.transcript().header.constData(), longer.header.constData());
    // A version with a footer is whole: nothing goes on from it.
    TranscriptLines whole(longer);
    ASSERT_TRUE(whole.build(QDeadlineTimer(QDeadlineTimer::Forever)));
    EXPECT_FALSE(whole.continueWith(longer));
}

TEST(RowHeights, TopsAndRowsAtHeightsAgreeWithASimpleSum)
{
    // Compares the heights with a plain list that is summed from the start. The heights are whole
    // numbers, so the sums are exact and the tops can be looked up again without rounding.
    RowHeights heights;
    std::vector<double> plain;
    // With no rows there is none to name, and the answer is -1 rather than 0.
    EXPECT_EQ(heights.rowAt(10), -1);
    std::mt19937 random(3);
    for (int i = 0; i < 3000; ++i) {
        const double height = std::uniform_int_distribution(1, 40)(random);
        heights.append(height);
        plain.push_back(height);
    }
    // Heights are changed after all rows are in, some rows perhaps more than once, so the tops of
    // the rows below have to follow each change.
    for (int i = 0; i < 500; ++i) {
        const size_t row = std::uniform_int_distribution<size_t>(0, plain.size() - 1)(random);
        plain[row] = std::uniform_int_distribution(1, 90)(random);
        heights.set(qsizetype(row), plain[row]);
    }
    double sum = 0;
    for (size_t row = 0; row < plain.size(); ++row) {
        ASSERT_DOUBLE_EQ(heights.top(qsizetype(row)), sum) << row;
        // A row runs from its top up to, but not including, its bottom. With heights of 10 and 20,
        // 10 is already row 1 while 9.5 is still row 0. The smallest height is 1, so half a unit
        // above the bottom stays inside the row.
        EXPECT_EQ(heights.rowAt(sum), qsizetype(row));
        EXPECT_EQ(heights.rowAt(sum + plain[row] - 0.5), qsizetype(row));
        sum += plain[row];
    }
    EXPECT_DOUBLE_EQ(heights.total(), sum);
    // Heights outside the rows are taken to the nearest one: above the first gives the first,
    // below the last gives the last.
    EXPECT_EQ(heights.rowAt(-5), 0);
    EXPECT_EQ(heights.rowAt(sum + 100), qsizetype(plain.size() - 1));
}

TEST(TranscriptLinks, OnlyStrictTimeLinksGiveATime)
{
    // A time needs the exact lower-case scheme and then one finite number, with nothing around it.
    // "1e400" looks like a number but is too large for a double, and zero is a valid time, so the
    // result has to tell 0 from none.
    const struct {
        QString link;
        std::optional<double> seconds;
    } cases[] = {
        {"parleyminder-time:75.0", 75},
        {"parleyminder-time:3.5", 3.5},
        {"parleyminder-time:0", 0},
        {"parleyminder-time:nan", std::nullopt},
        {"parleyminder-time:inf", std::nullopt},
        {"parleyminder-time:-inf", std::nullopt},
        {"parleyminder-time:1e400", std::nullopt},
        {"parleyminder-time: 5", std::nullopt},
        {"parleyminder-time:5 ", std::nullopt},
        {"parleyminder-time:5s", std::nullopt},
        {"parleyminder-time:", std::nullopt},
        {"PARLEYMINDER-TIME:5", std::nullopt},
        {"https://example.org/parleyminder-time:5", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        EXPECT_EQ(RecordingTranscriptView::time(c.link), c.seconds);
    }
    EXPECT_EQ(RecordingTranscriptView::time(QUrl(QStringLiteral("parleyminder-time:75.0"))), 75.0);
    // The %20 stands for a space, so this is refused like the case above with a plain one.
    EXPECT_EQ(RecordingTranscriptView::time(QUrl(QStringLiteral("parleyminder-time:%2075"))), std::nullopt);
    EXPECT_EQ(RecordingTranscriptView::time(QUrl(QStringLiteral("file:///etc/passwd"))), std::nullopt);
    // link() writes a decimal even for whole seconds, and time() reads that form back, so 75 goes
    // out as "75.0" and returns as 75.
    EXPECT_EQ(RecordingTranscriptView::link(75), QStringLiteral("parleyminder-time:75.0"));
    EXPECT_EQ(RecordingTranscriptView::link(3.5), QStringLiteral("parleyminder-time:3.5"));
}

TEST(TranscriptPlayback, FindsTheSegmentPlaying)
{
    using Range = RecordingTranscriptView::SegmentRange;
    // Each range is a start, a location and a length. The result is an index into the whole list,
    // so the segments without a start are counted although they are not chosen.
    const QList<Range> segments = {{std::nullopt, 0, 5}, {10, 5, 5}, {75, 10, 5}, {75, 15, 5}, {std::nullopt, 20, 5},
                                   {120, 25, 5}};
    // A start counts as reached slightly early: 9.96 gives the segment at 10, while 9.9 does not.
    // Of the two that start at 75 the later one wins, so 74.96 gives 3. At 80 it is still 3, since
    // segment 4 has no start, and the last one goes on playing however late it gets.
    const struct {
        double time;
        std::optional<int> segment;
    } cases[] = {
        {0, std::nullopt}, {9.9, std::nullopt}, {9.96, 1}, {74.9, 1}, {74.96, 3}, {80, 3}, {119.96, 5}, {5000, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(RecordingTranscriptView::segment(c.time, segments), c.segment);
    }
}

TEST(TranscriptSearch, FindsTermsIgnoringCaseAndAccents)
{
    using Range = RecordingTranscriptView::Range;
    const QString text = QStringLiteral("Hello everyone, the café is open. Thanks, Everyone!");
    // Results come in the order of the text, not of the terms: "cafe" is the second term and the
    // second match of three. The ranges count the original characters, so the slices below keep
    // their capitals and accents.
    const QList<Range> found = RecordingTranscriptView::matches({"EVERYONE", "cafe"}, text);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(text.mid(found[0].location, found[0].length), QStringLiteral("everyone"));
    EXPECT_EQ(text.mid(found[1].location, found[1].length), QStringLiteral("café"));
    EXPECT_EQ(text.mid(found[2].location, found[2].length), QStringLiteral("Everyone"));
    EXPECT_TRUE(RecordingTranscriptView::matches({}, text).isEmpty());
    // An empty term matches nothing, although it could be found at each position.
    EXPECT_TRUE(RecordingTranscriptView::matches({"", ""}, text).isEmpty());
    // At one location the terms keep their order.
    const QList<Range> same = RecordingTranscriptView::matches({"everyone", "every"}, text);
    ASSERT_EQ(same.size(), 4);
    // "Hello " takes 6 characters, so both terms match at 6, one with 8 characters and one with 5.
    // Matches of different terms may overlap and are both kept: two terms at two places make four.
    EXPECT_EQ(same[0], (Range{6, 8}));
    EXPECT_EQ(same[1], (Range{6, 5}));
}

TEST(TranscriptViewClicks, ATimePlaysFromItsSecondsAndOtherTextOnlySelects)
{
    TranscriptViewRig rig;
    const QString plain = rig.view.text();
    // The rectangle is in the viewport's coordinates, and that is the widget that gets the click.
    const auto clickAt = [&](qsizetype position) {
        QTest::mouseClick(rig.view.viewport(), Qt::LeftButton, {}, rig.view.characterRect(position).center());
    };
    // Two characters into the time, at 1 minute 15, so the click plays from 75 seconds.
    clickAt(plain.indexOf(QStringLiteral("00:01:15")) + 2);
    EXPECT_EQ(rig.played, QList<double>{75});
    clickAt(plain.indexOf(QStringLiteral("Line 5:")) + 2);
    // The list still holds just the first click, so the one on the text added nothing.
    EXPECT_EQ(rig.played, QList<double>{75});
    // A drag that starts on a time selects instead of playing.
    const QPoint from = rig.view.characterRect(plain.indexOf(QStringLiteral("00:00:45"))).center();
    // Four characters on is the space after "Line". The drag ends on it, and it stays out of the
    // selection.
    const QPoint to = rig.view.characterRect(plain.indexOf(QStringLiteral("Line 4:")) + 4).center();
    QTest::mousePress(rig.view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(rig.view.viewport(), to);
    QTest::mouseRelease(rig.view.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(rig.played, QList<double>{75});
    EXPECT_TRUE(rig.view.selectedText().startsWith(QStringLiteral("00:00:45\tSpeaker 1: Line 3:")))
        << rig.view.selectedText().toStdString();
    EXPECT_TRUE(rig.view.selectedText().endsWith(QStringLiteral("\n00:01:00\tSpeaker 2: Line")));
}

TEST(TranscriptViewSelection, SelectsAndCopiesTheTextAsItIs)
{
    TranscriptViewRig rig;
    const QString plain = rig.view.text();
    // Dragged from inside one line to inside another, past the lines between.
    const qsizetype start = plain.indexOf(QStringLiteral("Line 2:"));
    const qsizetype end = plain.indexOf(QStringLiteral("Line 6:")) + 4;
    // A pixel inside the left edge puts the end of the selection in front of the character. At its
    // centre the position could go to either side.
    const QPoint from = rig.view.characterRect(start).topLeft() + QPoint(1, 2);
    const QPoint to = rig.view.characterRect(end).topLeft() + QPoint(1, 2);
    QTest::mousePress(rig.view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(rig.view.viewport(), to);
    QTest::mouseRelease(rig.view.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(rig.view.selectedText(), plain.mid(start, end - start));
    QTest::keySequence(&rig.view, QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), plain.mid(start, end - start));
    // A double click takes the word; Select All the whole text.
    QTest::mouseDClick(rig.view.viewport(), Qt::LeftButton, {}, rig.view.characterRect(plain.indexOf("agrees") + 2).center());
    EXPECT_EQ(rig.view.selectedText(), QStringLiteral("agrees"));
    QTest::keySequence(&rig.view, QKeySequence::SelectAll);
    // Includes the line break that ends the last line, as plain does.
    EXPECT_EQ(rig.view.selectedText(), plain);
}

// Held past the view's bottom or top, a drag scrolls on; the text under the press point changes
// as the view moves, but the selection still starts where the press was, and reaches the lines
// scrolled into sight.
TEST(TranscriptViewSelection, ADragThatScrollsTheViewStillStartsWhereItWasPressed)
{
    const struct {
        const char* name;
        bool fromTheEnd;
        int pressed;  // the line pressed on
        int beyond;   // how far past the view's edge the drag is held, downwards when positive
    } cases[] = {
        {"past the bottom", false, 2, 30},
        {"past the top", true, 78, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TranscriptViewRig rig;
        QScrollBar& bar = *rig.view.verticalScrollBar();
        if (c.fromTheEnd)
            bar.setValue(bar.maximum());
        int edge = -1;  // the line at the edge the drag goes past
        for (int line = 0; line < rig.transcript.segments.size(); ++line) {
            if (rig.shows(line) && (edge < 0 || c.beyond > 0))
                edge = line;
        }
        ASSERT_GE(edge, 0);
        const QString plain = rig.view.text();
        const qsizetype start = plain.indexOf(QStringLiteral("Line %1:").arg(c.pressed));
        const QPoint from = rig.view.characterRect(start).topLeft() + QPoint(1, 2);
        ASSERT_TRUE(rig.view.viewport()->rect().contains(from));
        // Measured in the viewport: 30 pixels below its height, or 30 above its top, where y is
        // negative.
        const QPoint held(from.x(), c.beyond > 0 ? rig.view.viewport()->height() + c.beyond : c.beyond);
        const int before = rig.scroll();
        QTest::mousePress(rig.view.viewport(), Qt::LeftButton, {}, from);
        // The moves alternate by one pixel so that no two in a row are at the same point. The view
        // has to scroll while they arrive, as nothing here waits for a timer.
        for (int move = 0; move < 6; ++move)
            QTest::mouseMove(rig.view.viewport(), held + QPoint(move % 2, 0));
        QTest::mouseRelease(rig.view.viewport(), Qt::LeftButton, {}, held);
        ASSERT_EQ(rig.scroll() > before, c.beyond > 0) << "the drag scrolled the view its way";
        // Needed beside the check above: in an upward drag that one would also pass if the view
        // had not moved at all.
        ASSERT_NE(rig.scroll(), before);
        const QString selected = rig.view.selectedText();
        // A drag down starts at the press, so its beginning is compared. A drag up ends there, so
        // the text in front of the press has to end with the selection. An empty selection would
        // pass that, but not the check for the line reached.
        if (c.beyond > 0)
            EXPECT_TRUE(selected.startsWith(plain.mid(start, 23))) << selected.left(80).toStdString();
        else
            EXPECT_TRUE(plain.first(start).endsWith(selected)) << selected.right(80).toStdString();
        // The first line beyond the edge was out of sight at the press, so it can be in the
        // selection only because the view scrolled.
        const int reached = c.beyond > 0 ? edge + 1 : edge - 1;
        EXPECT_TRUE(selected.contains(QStringLiteral("Line %1:").arg(reached))) << "line " << reached;
    }
}

TEST(TranscriptViewSelection, AScreenReaderReadsAndSelectsTheText)
{
    TranscriptViewRig rig;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&rig.view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Transcript"));
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    const QString plain = rig.view.text();
    // Equal counts let the offsets in the view's text be used as offsets for the screen reader.
    EXPECT_EQ(text->characterCount(), plain.size());
    const int line = int(plain.indexOf(QStringLiteral("00:00:30")));
    // The time has 8 characters, the tab 1 and "Speaker 3: L" 12, which makes 21.
    EXPECT_EQ(text->text(line, line + 21), QStringLiteral("00:00:30\tSpeaker 3: L"));
    // The end is not included: 8 characters from the start of the line are just its time.
    text->setSelection(0, line, line + 8);
    EXPECT_EQ(rig.view.selectedText(), QStringLiteral("00:00:30"));
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(line, line + 8));
    // Both calls use the same coordinates, so a point just inside the left edge of the character
    // has to lead back to its offset.
    const QRect drawn = text->characterRect(line + 2);
    EXPECT_EQ(text->offsetAtPoint(drawn.topLeft() + QPoint(1, drawn.height() / 2)), line + 2);
}

TEST(TranscriptViewFollowing, HighlightsThePlayingLineAndFollowsOnlyAWatchingReader)
{
    TranscriptViewRig rig;
    rig.follow(74.96);
    ASSERT_EQ(rig.view.playing(), 5);
    EXPECT_EQ(rig.view.highlights().size(), 1);
    EXPECT_TRUE(rig.shows(5));

    // Far down the transcript while the reader looks at the playing line: the view follows.
    rig.follow(60 * 15);
    EXPECT_EQ(rig.view.playing(), 60);
    EXPECT_TRUE(rig.shows(60));

    // The reader scrolls back to the top: the highlight moves on, the view stays put.
    rig.view.verticalScrollBar()->setValue(0);
    rig.follow(61 * 15);
    EXPECT_EQ(rig.view.playing(), 61);
    EXPECT_EQ(rig.scroll(), 0);
    EXPECT_FALSE(rig.shows(61));

    // Stopping clears the highlight without scrolling; playing again brings the line back.
    rig.follow(std::nullopt);
    EXPECT_EQ(rig.view.playing(), std::nullopt);
    EXPECT_TRUE(rig.view.highlights().isEmpty());
    EXPECT_EQ(rig.scroll(), 0);
    rig.follow(70 * 15);
    EXPECT_TRUE(rig.shows(70));

    // Before the first timed line nothing plays.
    rig.follow(-1);
    EXPECT_EQ(rig.view.playing(), std::nullopt);
}

TEST(TranscriptViewSearch, HighlightsEveryMatchAndScrollsToTheFirst)
{
    TranscriptViewRig rig;
    rig.follow(std::nullopt, {QStringLiteral("LINE"), QStringLiteral("79:")});
    // One match for "line" in each of the 80 lines, found in spite of the capitals, and one for
    // "79:".
    EXPECT_EQ(rig.view.matches().size(), 81);
    // Only the matches on screen are drawn; scrolling draws the ones it brings into view.
    const auto drawn = [&] {
        QStringList texts;
        const QString plain = rig.view.text();
        for (const RecordingTranscriptView::Highlight& highlight : rig.view.highlights())
            texts.append(plain.mid(highlight.range.location, highlight.range.length));
        return texts;
    };
    EXPECT_LT(rig.view.highlights().size(), 81);
    EXPECT_FALSE(drawn().contains(QStringLiteral("79:")));
    rig.view.verticalScrollBar()->setValue(rig.view.verticalScrollBar()->maximum());
    EXPECT_TRUE(drawn().contains(QStringLiteral("79:")));
    rig.follow(std::nullopt, {QStringLiteral("Line 42:")});
    ASSERT_EQ(rig.view.matches().size(), 1);
    EXPECT_TRUE(rig.shows(42));
    EXPECT_EQ(rig.view.highlights().size(), 1);
    // The same terms again change nothing, even after scrolling away.
    rig.view.verticalScrollBar()->setValue(0);
    // A scroll to the match belongs to a change of the terms. If it came with each call, a reader
    // could not leave the match while playback goes on calling follow().
    rig.follow(std::nullopt, {QStringLiteral("Line 42:")});
    EXPECT_EQ(rig.scroll(), 0);
    rig.follow(std::nullopt, {});
    EXPECT_TRUE(rig.view.matches().isEmpty());
    EXPECT_EQ(rig.scroll(), 0);
}

TEST(TranscriptViewLook, PlayingLineWithMatches)
{
    TranscriptViewRig rig(12);
    rig.view.resize(900, 420);
    rig.follow(3 * 15 + 1, {QStringLiteral("everyone"), QStringLiteral("cafe")});
    EXPECT_EQ(rig.view.playing(), 3);
    // One highlight for the playing line and two terms in each of 12 lines. The count needs all
    // lines on screen, since matches out of sight are not drawn.
    EXPECT_EQ(rig.view.highlights().size(), 1 + 24);
    // The text keeps to a readable column however wide the view.
    EXPECT_EQ(rig.view.columnWidth(), RecordingTranscriptView::kWidestColumn + 2 * RecordingTranscriptView::kInset);
    // Wrapped lines continue under their text, not under their time.
    rig.view.resize(300, 420);
    const RecordingTranscriptView::SegmentRange line = rig.view.segmentRange(4);
    const qsizetype text = line.location + QStringLiteral("00:01:00\t").size();
    const QRect first = rig.view.characterRect(text);
    EXPECT_GT(first.left(), rig.view.characterRect(line.location + 7).right()) << "the text starts after the time";
    // Steps on until a character sits at another height, which is the first one after the wrap.
    // The limit keeps off the line break at the end, so a line that does not wrap stops the test
    // instead of passing.
    qsizetype wrapped = text;
    while (wrapped < line.location + line.length - 1 && rig.view.characterRect(wrapped).top() == first.top())
        ++wrapped;
    ASSERT_LT(wrapped, line.location + line.length - 1) << "the line wraps at this width";
    EXPECT_NEAR(rig.view.characterRect(wrapped).left(), first.left(), 1);
    test::saveScreenshot(rig.view, QStringLiteral("transcript-narrow"));
    rig.view.resize(900, 420);
    // The scroll bar may go only after some turns of the event loop, so the picture waits for it.
    EXPECT_TRUE(test::spinUntil([&] { return !rig.view.verticalScrollBar()->isVisible(); })) << "the text fits";
    test::saveScreenshot(rig.view, QStringLiteral("transcript-playing-with-matches"));
}

// Many long lines, for the checks of slices and scrolling.
Transcript longTranscript(const Transcript& shorter, int lines = 60'000)
{
    // Keeps the header and the other settings of the given transcript and replaces its segments.
    // Line i starts at second i, so a time names its line directly.
    Transcript longer = shorter;
    longer.segments.clear();
    // 141 characters a line, which is about 8.5 million in all for 60,000 lines.
    const QString filler = QStringLiteral("and the roadmap moves on to the next milestone ").repeated(3);
    for (int i = 0; i < lines; ++i)
        longer.segments.append({double(i), QStringLiteral("Speaker %1").arg(i % 3 + 1),
                                QStringLiteral("Line %1: ").arg(i) + filler});
    return longer;
}

TEST(TranscriptViewSlices, ALongTranscriptArrivesInSlicesAndThenTakesThePlaybackAndTheSearch)
{
    TranscriptViewRig rig(3);
    // One step of rows a slice, however fast the machine.
    rig.view.setSliceTime(0);
    const Transcript longer = longTranscript(rig.transcript);
    rig.transcript = longer;
    // Both the line at second 2000 and the match in the last line lie beyond the first slice, so
    // the view has to remember the time and the terms until those lines are made.
    rig.follow(2000.2, {QStringLiteral("Line 59999:")});
    EXPECT_FALSE(rig.view.isComplete()) << "one turn made it all";
    EXPECT_FALSE(rig.view.segments().isEmpty()) << "the first lines come at once";
    EXPECT_TRUE(rig.shows(0));
    // Waiting runs the event loop, and the remaining slices need its turns.
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));

    const TranscriptLines whole = madeLines(longer);
    EXPECT_EQ(rig.view.segments(), whole.segments());
    EXPECT_EQ(rig.view.text(), whole.text(0, whole.length()));
    EXPECT_EQ(rig.view.playing(), 2000);
    ASSERT_EQ(rig.view.matches().size(), 1);
    EXPECT_TRUE(rig.shows(59999)) << "the match is brought into view";
}

TEST(TranscriptViewScrolling, TheEndAndEveryLineOnTheWayAreReached)
{
    TranscriptViewRig rig;
    rig.transcript = longTranscript(rig.transcript, 5000);
    rig.follow(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
    QScrollBar* bar = rig.view.verticalScrollBar();
    // The rows below were only estimated: at the end the last line shows, whatever they measure.
    bar->setValue(bar->maximum());
    EXPECT_TRUE(rig.shows(4999));
    // Showing the last rows measures them, which can change the maximum. The value has to end at
    // the new maximum, not at the one it was given.
    EXPECT_EQ(bar->value(), bar->maximum());
    // Paging up from the end passes every line on the way.
    std::vector<bool> seen(5000);
    int lowest = 4999;
    for (;;) {
        // Looks only near the lowest line found so far instead of at all 5000 on each page. With
        // 4990 as the lowest, it starts at 4950; a page that jumped further up than that would
        // leave lines unseen. Once lowest drops to a line found, the window ends five lines after
        // it.
        for (int segment = std::max(0, lowest - 40); segment <= std::min(4999, lowest + 5); ++segment)
            if (rig.shows(segment)) {
                seen[size_t(segment)] = true;
                lowest = std::min(lowest, segment);
            }
        if (bar->value() == 0)
            break;
        const int before = bar->value();
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        // Each page has to move up, or the loop would not end.
        ASSERT_LT(bar->value(), before);
    }
    EXPECT_TRUE(rig.shows(0));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
}

TEST(TranscriptViewSlices, ANewWidthKeepsTheTopLineThePlayingLineAndTheSearch)
{
    TranscriptViewRig rig;
    rig.transcript = longTranscript(rig.transcript, 3000);
    rig.follow(1500.2, {QStringLiteral("Line 2:")});
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
    // Line 1,500 at the top of the view.
    QScrollBar* bar = rig.view.verticalScrollBar();
    // The top is measured from the viewport's edge and the bar counts in pixels, so adding it puts
    // the line exactly at 0.
    bar->setValue(bar->value() + rig.view.characterRect(rig.view.segmentRange(1500).location).top());
    const QString text = rig.view.text();
    const QRect before = rig.view.characterRect(rig.view.segmentRange(1500).location);
    EXPECT_EQ(before.top(), 0);
    rig.view.resize(360, 260);
    EXPECT_TRUE(rig.view.isComplete()) << "nothing is made again";
    EXPECT_EQ(rig.view.text(), text);
    EXPECT_EQ(rig.view.playing(), 1500);
    EXPECT_EQ(rig.view.matches().size(), 1);
    const QRect after = rig.view.characterRect(rig.view.segmentRange(1500).location);
    EXPECT_TRUE(rig.shows(1500));
    EXPECT_EQ(after.top(), before.top()) << "the line at the top stays in its place";
}

TEST(TranscriptViewVersions, ALongerVersionGoesOnAndAnotherKeepsThePlace)
{
    TranscriptViewRig rig;
    const Transcript longer = longTranscript(rig.transcript, 20'000);
    Transcript first = longer;
    // Shares its first 500 lines with the longer version, so that one can go on from it.
    first.segments.resize(500);
    rig.transcript = first;
    rig.follow(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
    rig.view.verticalScrollBar()->setValue(rig.view.verticalScrollBar()->maximum() / 2);
    const int scroll = rig.scroll();
    const QString start = rig.view.text();
    rig.transcript = longer;
    rig.follow(std::nullopt);
    // Checked before the event loop turns again, so not even the first step of going on may move
    // the view.
    EXPECT_EQ(rig.scroll(), scroll) << "the lines shown stay";
    EXPECT_TRUE(rig.view.text().startsWith(start));
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
    EXPECT_EQ(rig.scroll(), scroll);
    EXPECT_EQ(rig.view.segments(), madeLines(longer).segments());
    rig.follow(std::nullopt, {QStringLiteral("Line 19999:")});
    // A text this long is searched a slice per turn.
    ASSERT_TRUE(test::spinUntil([&] { return !rig.view.matches().isEmpty(); }));
    ASSERT_EQ(rig.view.matches().size(), 1) << "the search is made again over the longer text";
    EXPECT_TRUE(rig.shows(19999));

    // Another text in place of it: the view keeps the row it showed at the top.
    rig.view.verticalScrollBar()->setValue(rig.view.verticalScrollBar()->maximum() / 3);
    const int place = rig.scroll();
    Transcript other = longer;
    // Changing a line already made means the view cannot go on and has to make the text anew. The
    // list is copied at this point, so longer keeps its own first line.
    other.segments[0].text = QStringLiteral("Changed.");
    rig.transcript = other;
    rig.follow(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
    // The first line is shorter now, so the same row may lie a little higher. 50 pixels leave room
    // for that, but not for a jump back to the top.
    EXPECT_NEAR(rig.scroll(), place, 50);
    EXPECT_TRUE(rig.view.text().contains(QStringLiteral("Speaker 1: Changed.")));
}

TEST(TranscriptViewHostile, ALineOfMegabytesShowsAtOnceAndCopiesWhole)
{
    TranscriptViewRig rig(3);
    Transcript hostile;
    // 39 characters repeated 50,000 times make 1,950,000, which at the fold length of 4000 is
    // close to 500 rows for one line.
    QString line = QStringLiteral("everyone keeps talking without a break ").repeated(50'000);
    hostile.segments = {{0, QStringLiteral("Speaker 1"), line}, {9, QStringLiteral("Speaker 2"), QStringLiteral("End.")}};
    rig.transcript = hostile;
    rig.follow(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
    EXPECT_TRUE(rig.shows(0));
    // The short second line lies below all the rows of the first, so it must not be in sight yet.
    EXPECT_FALSE(rig.shows(1));
    rig.view.verticalScrollBar()->setValue(rig.view.verticalScrollBar()->maximum());
    EXPECT_TRUE(rig.shows(1));
    QTest::keySequence(&rig.view, QKeySequence::SelectAll);
    // The folds are for drawing only: the copied line is whole, with a line break only where each
    // segment ends.
    EXPECT_EQ(rig.view.selectedText(), QStringLiteral("00:00:00\tSpeaker 1: ") + line + QStringLiteral("\n00:00:09\tSpeaker 2: End.\n"));
    test::saveScreenshot(rig.view, QStringLiteral("transcript-end-of-a-long-line"));
}

} // namespace
