/*
 * Exercises the transcript view from the text it writes up to a shown window. The first tests call
 * its static functions: write fills a document and returns one range per segment, and the link,
 * segment and match functions are checked on plain values. The later tests drive a shown view
 * through update, which takes the transcript, the playback time and the search terms together.
 * Long transcripts are written in slices from the event loop, so those tests wait for isComplete
 * before they compare the whole text.
 */
#include "MainWindow/RecordingDetailModel.h"
#include "MainWindow/RecordingTranscriptView.h"
#include "MainWindow/TranscriptTextWriter.h"
#include "Transcription/Transcript.h"

#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// A transcript as the pane reads it from a file written for the check.
Transcript fromFile(const QString& text)
{
    // The folder is deleted when this function returns, so the transcript has to be read in full
    // before then and is handed back by value.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("2025-03-04 10.30 Call.txt"));
    QFile file(path);
    // A function that returns a value cannot use the ASSERT macros, so failures are recorded with
    // EXPECT and the function goes on.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing flushes what QFile has buffered. Without it the read below could find a shorter
    // file.
    file.close();
    const RecordingDetailModel::TranscriptState state = RecordingDetailModel::read(path);
    EXPECT_TRUE(state.isLoaded()) << state.message.toStdString();
    return state.transcript;
}

// The anchors in the document, in order.
QStringList anchors(const QTextDocument& document)
{
    // Text of one format within a block forms one fragment, so a time link counts once here. A
    // link broken into differently formatted parts would show up twice and fail the comparison.
    QStringList found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isAnchor())
                found.append(fragment.fragment().charFormat().anchorHref());
    return found;
}

// One file as written on disk, with the document text and links it should give. The indented flag
// says whether segments get a time column, which happens as soon as one of them has a time.
struct TextCase {
    const char* name;
    QString file;
    QString plain;
    QStringList links;
    bool indented;
};

const QString kSignature = Transcript::signature();

// Links hold seconds from the start of the recording: [00:01:15] gives 75.0. In the clock case the
// Edited line sets the origin, so [10:31:15] minus 10:30:00 gives 75.0 too, while the visible text
// keeps the clock time. An untimed line beside timed ones starts with a tab, which puts its words
// in the same column.
QList<TextCase> textCases()
{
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
        QTextDocument document;
        // Writing returns the segments' places in the document, in the order of the segments, so
        // index i means the same segment in both lists below.
        const QList<RecordingTranscriptView::SegmentRange> ranges = RecordingTranscriptView::write(transcript, document);
        const QString plain = document.toPlainText();
        EXPECT_EQ(plain, c.plain);
        // Only the time links the view makes are links.
        EXPECT_EQ(anchors(document), c.links);
        ASSERT_EQ(ranges.size(), transcript.segments.size());
        for (qsizetype i = 0; i < ranges.size(); ++i) {
            // These segments are short enough to take one block each, so a range must match its
            // block exactly. QTextBlock::length counts the block's closing separator, and the
            // range includes it as well.
            const QTextBlock block = document.findBlock(int(ranges[i].location));
            EXPECT_EQ(ranges[i].start, transcript.segments[i].start);
            EXPECT_EQ(block.position(), ranges[i].location);
            EXPECT_EQ(block.length(), ranges[i].length);
            // The column: a tab stop and a hanging indent of the same width, or neither.
            const QTextBlockFormat format = block.blockFormat();
            EXPECT_EQ(format.leftMargin() > 0, c.indented);
            // The negative indent pulls the first line back to the edge, where the time stands,
            // while wrapped lines stay at the margin. With no column both values are zero and the
            // check still holds.
            EXPECT_EQ(format.textIndent(), -format.leftMargin());
            EXPECT_EQ(format.tabPositions().size(), c.indented ? 1 : 0);
            if (c.indented) {
                EXPECT_EQ(format.tabPositions().first().position, format.leftMargin());
            }
        }
    }
}

TEST(TranscriptText, SpeakersAreBoldAndLineBreaksBecomeSpaces)
{
    // Break characters are replaced one for one: "\n" becomes one space and "\r\n" becomes two, so
    // the text keeps its length. The second segment has neither time nor speaker but still gets
    // the tab, because the first one is timed.
    Transcript transcript;
    transcript.segments = {{12, QStringLiteral("Ana"), QStringLiteral("one\ntwo\r\nthree")},
                           {std::nullopt, std::nullopt, QStringLiteral("plain")}};
    QTextDocument document;
    const QList<RecordingTranscriptView::SegmentRange> ranges = RecordingTranscriptView::write(transcript, document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("00:00:12\tAna: one two  three\n\tplain"));
    QTextCursor cursor(&document);
    // The time takes offsets 0 to 7, the tab 8, "Ana" 9 to 11, and "one" starts at 14.
    // QTextCursor::charFormat reports the character before the cursor, so the positions 10, 16 and
    // 2 used here read offsets 9, 15 and 1, each within its own part.
    cursor.setPosition(int(ranges[0].location) + 10);   // inside "Ana"
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(int(ranges[0].location) + 16);   // inside "one"
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(int(ranges[0].location) + 2);    // inside the time
    EXPECT_EQ(cursor.charFormat().toolTip(), QStringLiteral("Play from here"));
}

TEST(TranscriptText, AVeryLongLineIsFoldedOnlyOnScreen)
{
    constexpr qsizetype fold = TranscriptTextWriter::kFoldLength;
    // The phrase is 23 characters long, so this gives nearly three fold lengths of text with
    // spaces to break at.
    const QString words = QStringLiteral("everyone keeps talking ").repeated(int(3 * fold / 23));
    // No spaces at all, so the text has to be cut at the length limit, with a short rest left
    // over.
    const QString letters = QString(3 * fold + 5, QLatin1Char('x'));
    // A surrogate pair across where a piece without spaces would end.
    QString pairs = QString(fold - 1, QLatin1Char('y')) + QString::fromUcs4(U"\U0001F600").repeated(int(fold));
    // The three texts cover a cut after a space, a cut inside a word, and a cut that has to move.
    // In the last one the first pair takes indexes fold - 1 and fold, so cutting at exactly fold
    // characters would split it.
    const struct {
        const char* name;
        QString text;
        bool atSpaces;
    } cases[] = {{"words", words, true}, {"one word", letters, false}, {"surrogate pairs", pairs, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Transcript transcript;
        transcript.segments = {{3, QStringLiteral("Ana"), test.text}, {4, QStringLiteral("Bo"), QStringLiteral("after")}};
        QTextDocument document;
        const QList<RecordingTranscriptView::SegmentRange> ranges = RecordingTranscriptView::write(transcript, document);
        ASSERT_EQ(ranges.size(), 2);
        // The first segment's lines: its range covers them all, and only them.
        QStringList pieces;
        // A folded segment spans several blocks, so the walk goes on until a block starts at or
        // beyond the end of the range.
        for (QTextBlock block = document.findBlock(int(ranges[0].location));
             block.isValid() && block.position() < ranges[0].location + ranges[0].length; block = block.next()) {
            // The block's separator is taken off before comparing. The first piece also carries
            // the time and the speaker, so the limit allows for that prefix.
            EXPECT_LE(block.length() - 1, fold + QStringLiteral("00:00:03\tAna: ").size());
            pieces.append(block.text());
            // The last piece is left out, since it ends where the text ends and not at a fold.
            if (test.atSpaces && block.next().position() < ranges[0].location + ranges[0].length) {
                EXPECT_TRUE(block.text().endsWith(u' ')) << "folded after a space";
            }
            // A piece ending in a high surrogate would mean that the other half of the character
            // had gone to the next block.
            EXPECT_FALSE(block.text().back().isHighSurrogate());
        }
        EXPECT_GT(pieces.size(), 2);
        // Joining the pieces with nothing between them must give back the exact text, so folding
        // may neither drop the space it breaks after nor add characters.
        EXPECT_EQ(pieces.join(QString()), QStringLiteral("00:00:03\tAna: ") + test.text);
        // Ranges touch without a gap. The second segment is found at the right place even though
        // the first one takes several blocks.
        EXPECT_EQ(ranges[1].location, ranges[0].location + ranges[0].length);
        EXPECT_EQ(document.findBlock(int(ranges[1].location)).text(), QStringLiteral("00:00:04\tBo: after"));
    }
}

TEST(TranscriptLinks, OnlyStrictTimeLinksGiveATime)
{
    // The whole rest of the link has to be a finite number in plain form. Spaces, units,
    // infinities and a value too large for a double such as 1e400 give no time, and the scheme
    // must be in lower case.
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
    // The QUrl form obeys the same rules after decoding: %20 becomes a space, so " 75" is refused
    // like the spaced strings above.
    EXPECT_EQ(RecordingTranscriptView::time(QUrl(QStringLiteral("parleyminder-time:75.0"))), 75.0);
    EXPECT_EQ(RecordingTranscriptView::time(QUrl(QStringLiteral("parleyminder-time:%2075"))), std::nullopt);
    EXPECT_EQ(RecordingTranscriptView::time(QUrl(QStringLiteral("file:///etc/passwd"))), std::nullopt);
    // A whole number of seconds keeps one decimal in the link, and that is the form the documents
    // above expect.
    EXPECT_EQ(RecordingTranscriptView::link(75), QStringLiteral("parleyminder-time:75.0"));
    EXPECT_EQ(RecordingTranscriptView::link(3.5), QStringLiteral("parleyminder-time:3.5"));
}

TEST(TranscriptPlayback, FindsTheSegmentPlaying)
{
    using Range = RecordingTranscriptView::SegmentRange;
    // Ranges hold start, location and length. Untimed segments sit at both 0 and 4, and two
    // segments share the start 75.
    const QList<Range> segments = {{std::nullopt, 0, 5}, {10, 5, 5}, {75, 10, 5}, {75, 15, 5}, {std::nullopt, 20, 5},
                                   {120, 25, 5}};
    // A segment counts as playing slightly before its start: 9.96 already gives the one at 10,
    // while 9.9 gives none. At 74.96 both segments at 75 qualify and the later one wins. Time 80
    // stays with segment 3, because the untimed segment 4 is passed over. After the last start the
    // last timed segment remains, as 5000 shows.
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
    // Results come in text order, not term order, so the accented word stands between the two hits
    // of the first term. Locations and lengths refer to the original text, which is why mid
    // returns the accent and the capital.
    const QList<Range> found = RecordingTranscriptView::matches({"EVERYONE", "cafe"}, text);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(text.mid(found[0].location, found[0].length), QStringLiteral("everyone"));
    EXPECT_EQ(text.mid(found[1].location, found[1].length), QStringLiteral("café"));
    EXPECT_EQ(text.mid(found[2].location, found[2].length), QStringLiteral("Everyone"));
    // No terms, or just empty ones, must give no matches. An empty string would otherwise be found
    // at each position.
    EXPECT_TRUE(RecordingTranscriptView::matches({}, text).isEmpty());
    EXPECT_TRUE(RecordingTranscriptView::matches({"", ""}, text).isEmpty());
    // At one location the terms keep their order.
    const QList<Range> same = RecordingTranscriptView::matches({"everyone", "every"}, text);
    // Two terms hit both occurrences of the word, which makes four. The first occurrence begins at
    // 6, after "Hello" and a space.
    ASSERT_EQ(same.size(), 4);
    EXPECT_EQ(same[0], (Range{6, 8}));
    EXPECT_EQ(same[1], (Range{6, 5}));
}

// A view of many timed lines, shown at a small size.
class TranscriptViewRig {
public:
    explicit TranscriptViewRig(int lines = 80)
    {
        transcript.header = {QStringLiteral("2025-03-04 10.30 Call"), QStringLiteral("Model: Gemini 2.5 Flash")};
        for (int i = 0; i < lines; ++i)
            transcript.segments.append({double(i * 15), QStringLiteral("Speaker %1").arg(i % 3 + 1),
                                        QStringLiteral("Line %1: everyone agrees the café opens at nine.").arg(i)});
        // Small enough that 80 lines do not fit, which is what makes the scrolling tests
        // meaningful.
        view.resize(520, 260);
        // Records the requested seconds instead of playing anything.
        view.setPlayFrom([this](double seconds) { played.append(seconds); });
        view.show();
        // The window has to be on screen before the first text arrives, so that the checks on
        // visible lines work with a real viewport. A constructor cannot use the ASSERT macros,
        // hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.update(transcript, std::nullopt, {});
    }

    int scroll() const { return view.verticalScrollBar()->value(); }
    // Takes the index of a segment, not of a block or a match, and asks the view about that
    // segment's whole range.
    bool shows(int segment) const
    {
        const auto& range = view.segments().at(segment);
        return view.showsRange(range.location, range.length);
    }
    // Passes time and terms together, as the view expects. Leaving out the terms therefore clears
    // an earlier search, and no time clears the highlight.
    void follow(std::optional<double> time, const QStringList& terms = {}) { view.update(transcript, time, terms); }

    Transcript transcript;
    RecordingTranscriptView view;
    QList<double> played;
};

TEST(TranscriptViewClicks, ATimePlaysFromItsSecondsAndOtherTextOnlySelects)
{
    TranscriptViewRig rig;
    const QString plain = rig.view.document()->toPlainText();
    // Turns a document position into a mouse click. The cursor's rectangle is in viewport
    // coordinates, and the two pixels to the right land on the character after the cursor. The
    // position has to be on screen, so the tests use lines near the top.
    const auto clickAt = [&](qsizetype position) {
        QTextCursor cursor(rig.view.document());
        cursor.setPosition(int(position));
        const QPoint point = rig.view.cursorRect(cursor).center() + QPoint(2, 0);
        QTest::mouseClick(rig.view.viewport(), Qt::LeftButton, {}, point);
    };
    clickAt(plain.indexOf(QStringLiteral("00:01:15")) + 2);
    EXPECT_EQ(rig.played, QList<double>{75});
    clickAt(plain.indexOf(QStringLiteral("Line 5:")) + 2);
    // The list still holds the first click alone, so clicking ordinary words asked for no
    // playback.
    EXPECT_EQ(rig.played, QList<double>{75});
}

TEST(TranscriptViewFollowing, HighlightsThePlayingLineAndFollowsOnlyAWatchingReader)
{
    TranscriptViewRig rig;
    rig.follow(74.96);
    ASSERT_EQ(rig.view.playing(), 5);
    // With no search terms the highlight of the playing line is the single extra selection.
    EXPECT_EQ(rig.view.extraSelections().size(), 1);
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
    EXPECT_TRUE(rig.view.extraSelections().isEmpty());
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
    // "LINE" is found once in each of the 80 lines whatever its case, and "79:" once in the last
    // line, which makes 81.
    EXPECT_EQ(rig.view.matches().size(), 81);
    // Only the matches on screen are drawn; scrolling draws the ones it brings into view.
    const auto drawn = [&] {
        QStringList texts;
        for (const QTextEdit::ExtraSelection& selection : rig.view.extraSelections())
            texts.append(selection.cursor.selectedText());
        return texts;
    };
    // matches() lists the hits in the whole text, while extraSelections() holds those near the
    // viewport. Mixing up the two counts would break this test.
    EXPECT_LT(rig.view.extraSelections().size(), 81);
    EXPECT_FALSE(drawn().contains(QStringLiteral("79:")));
    // Moving the scroll bar alone must refresh the drawn matches, with no update call in between.
    rig.view.verticalScrollBar()->setValue(rig.view.verticalScrollBar()->maximum());
    EXPECT_TRUE(drawn().contains(QStringLiteral("79:")));
    rig.follow(std::nullopt, {QStringLiteral("Line 42:")});
    ASSERT_EQ(rig.view.matches().size(), 1);
    EXPECT_TRUE(rig.shows(42));
    EXPECT_EQ(rig.view.extraSelections().size(), 1);
    // The same terms again change nothing, even after scrolling away.
    rig.view.verticalScrollBar()->setValue(0);
    rig.follow(std::nullopt, {QStringLiteral("Line 42:")});
    // Updates arrive again with the same terms during playback, so scrolling on each of them would
    // pull the reader back to the match.
    EXPECT_EQ(rig.scroll(), 0);
    // Clearing the search removes the matches and leaves the scroll position alone.
    rig.follow(std::nullopt, {});
    EXPECT_TRUE(rig.view.matches().isEmpty());
    EXPECT_EQ(rig.scroll(), 0);
}

TEST(TranscriptViewLook, PlayingLineWithMatches)
{
    // Twelve lines fit into the enlarged view, so each match is drawn and the count below can be
    // exact.
    TranscriptViewRig rig(12);
    rig.view.resize(900, 420);
    rig.follow(3 * 15 + 1, {QStringLiteral("everyone"), QStringLiteral("cafe")});
    EXPECT_EQ(rig.view.playing(), 3);
    // One highlight for the playing line, plus two terms found in each of the 12 lines.
    EXPECT_EQ(rig.view.extraSelections().size(), 1 + 24);
    // The text keeps to a readable column however wide the view.
    EXPECT_EQ(rig.view.lineWrapColumnOrWidth(), RecordingTranscriptView::kWidestColumn + 2 * RecordingTranscriptView::kInset);
    test::saveScreenshot(rig.view, QStringLiteral("transcript-playing-with-matches"));
}

// Far more text than one slice writes on any machine.
Transcript longTranscript(const Transcript& shorter)
{
    // The header is kept and the segments are replaced. The filler is 470 characters a line, so
    // 3000 lines make over 1.4 million characters. Lines start one second apart, which makes the
    // line number equal to its start in seconds.
    Transcript longer = shorter;
    longer.segments.clear();
    const QString filler = QStringLiteral("and the roadmap moves on to the next milestone ").repeated(10);
    for (int i = 0; i < 3000; ++i)
        longer.segments.append({double(i), QStringLiteral("Speaker %1").arg(i % 3 + 1),
                                QStringLiteral("Line %1: ").arg(i) + filler});
    return longer;
}

TEST(TranscriptViewSlices, ALongTranscriptArrivesInSlicesAndThenTakesThePlaybackAndTheSearch)
{
    TranscriptViewRig rig(3);
    const Transcript longer = longTranscript(rig.transcript);
    rig.transcript = longer;
    rig.follow(2000.2, {QStringLiteral("Line 2999:")});
    // The update has to return with the first part written and the rest left to the event loop. If
    // the text ever fitted into one slice, the checks below would no longer test slicing.
    EXPECT_FALSE(rig.view.isComplete()) << "one turn wrote it all";
    EXPECT_FALSE(rig.view.segments().isEmpty()) << "the first lines come at once";
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));

    // The same transcript written in one go is the reference: slicing must change neither the
    // ranges nor the text.
    QTextDocument whole;
    EXPECT_EQ(rig.view.segments(), RecordingTranscriptView::write(longer, whole));
    EXPECT_EQ(rig.view.document()->toPlainText(), whole.toPlainText());
    EXPECT_EQ(rig.view.playing(), 2000);
    ASSERT_EQ(rig.view.matches().size(), 1);
    // Both a playing line and a new match ask for the view here, and the match is the one shown.
    EXPECT_TRUE(rig.shows(2999)) << "the match is brought into view";
}

TEST(TranscriptViewSlices, ANewWidthWritesALongTextAgainInSlicesKeepingThePlayingLineAndTheSearch)
{
    for (const bool longText : {false, true}) {
        SCOPED_TRACE(longText ? "long" : "short");
        TranscriptViewRig rig;
        if (longText)
            rig.transcript = longTranscript(rig.transcript);
        rig.follow(40.2, {QStringLiteral("Line 2:")});
        ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
        const QString text = rig.view.document()->toPlainText();
        const int width = rig.view.lineWrapColumnOrWidth();

        rig.view.resize(400, 260);
        // A short text takes the new width at once and stays complete. A long one starts over, so
        // isComplete turns false right after the resize.
        EXPECT_EQ(rig.view.isComplete(), !longText) << "only a long text is written again";
        // Two more width changes arrive while the long text is being written. The last one returns
        // to 400, and the result must still be one whole text.
        rig.view.resize(410, 260);
        rig.view.resize(400, 260);
        ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
        // Waiting for completion alone would not show that the new width was used, so the wrap
        // width is compared as well.
        EXPECT_LT(rig.view.lineWrapColumnOrWidth(), width);
        EXPECT_EQ(rig.view.document()->toPlainText(), text);
        EXPECT_EQ(rig.view.playing(), longText ? 40 : 2);
        EXPECT_EQ(rig.view.matches().size(), 1);
    }
}

TEST(TranscriptViewSlices, AWidthChangeInTheMiddleOfASliceWaitsForItsEnd)
{
    TranscriptViewRig rig;
    rig.transcript = longTranscript(rig.transcript);
    rig.follow(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
    const QString text = rig.view.document()->toPlainText();
    // Kept for comparison. A new width writes the long text into another document, and a changed
    // pointer shows that the view has switched to it.
    const QTextDocument* shown = rig.view.document();
    rig.view.resize(400, 260);
    // The signal below has to be connected to the new document, so the test waits for the switch
    // but not for the end of the writing.
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.document() != shown; }));
    ASSERT_FALSE(rig.view.isComplete()) << "the new document is still being written";
    // As the scroll bar coming does, while the writer adds to the document.
    bool resized = false;
    // The signal comes from within the writer's own edit, so the resize runs in the middle of a
    // slice. The flag is set before resizing, which keeps changes caused by the resize from
    // starting another one. The character threshold makes sure that the document is already long
    // when it happens.
    QObject::connect(rig.view.document(), &QTextDocument::contentsChange, &rig.view, [&] {
        if (!resized && rig.view.document()->characterCount() > RecordingTranscriptView::kRelayoutCharacters) {
            resized = true;
            rig.view.resize(440, 260);
        }
    });
    ASSERT_TRUE(test::spinUntil([&] { return resized && rig.view.isComplete(); }));
    // Starting over in the middle of a slice could leave text doubled or cut off, so the finished
    // text is compared with the one from before the resizes.
    EXPECT_EQ(rig.view.document()->toPlainText(), text);
}

} // namespace
