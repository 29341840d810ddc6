/*
 * Checks how Markdown becomes runs, rows, pixels and selections in a view of ordinary size.
 * InlineMarkdown::runs is tested on its own first; the other tests give a MarkdownView an answer
 * and compare its text, character rectangles or grabbed image with what the Markdown should yield.
 * Offsets are looked up in the view's own text and turned into points with characterRect, so mouse
 * and pixel checks don't depend on font sizes. The link tests pass an opener that only records the
 * URLs, so nothing is opened on the desktop.
 */
#include "MainWindow/Answers/MarkdownView.h"

#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/InlineMarkdown.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace pm;
using InlineRun = InlineMarkdown::Run;

namespace {

InlineRun plain(const QString& text)
{
    return InlineRun::plain(text);
}

// The flags come in the order strong, emphasis, code, strikeOut, the same order the aggregate
// below takes them, so swapping two here would go unnoticed by the compiler.
InlineRun marked(const QString& text, bool strong, bool emphasis, bool code = false, bool strikeOut = false,
                 const QString& link = {})
{
    return InlineRun{text, strong, emphasis, code, strikeOut, link};
}

} // namespace

namespace pm::InlineMarkdown {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in Run's own namespace;
// elsewhere a failed comparison would not use it.
void PrintTo(const Run& run, std::ostream* out)
{
    *out << "{'" << run.text.toStdString() << "' strong " << run.strong << " emphasis " << run.emphasis << " code "
         << run.code << " strike " << run.strikeOut << " link '" << run.link.toStdString() << "'}";
}
} // namespace pm::InlineMarkdown

TEST(MarkdownInline, ReadsInlineMarksAndLeavesBlockSyntaxAsText)
{
    // Block marks at the start stay as typed, as do three bare asterisks and the outer spaces of a
    // padded text. A bare web address becomes a link whose text is the address itself, and an
    // empty text gives no runs at all rather than one empty run.
    const struct {
        QString text;
        QList<InlineRun> runs;
    } cases[] = {
        {"A short *call*.", {plain("A short "), marked("call", false, true), plain(".")}},
        {"**Bold** `a < b`", {marked("Bold", true, false), plain(" "), marked("a < b", false, false, true)}},
        {"~~old~~", {marked("old", false, false, false, true)}},
        {"[site](https://example.org/)", {marked("site", false, false, false, false, "https://example.org/")}},
        {"1. not a list", {plain("1. not a list")}},
        {"# not a heading", {plain("# not a heading")}},
        {"> not a quote", {plain("> not a quote")}},
        {"- not a bullet", {plain("- not a bullet")}},
        {"***", {plain("***")}},
        {"[ref]: https://example.org", {plain("[ref]: "), marked("https://example.org", false, false, false, false, "https://example.org")}},
        {"  padded  ", {plain("  padded  ")}},
        {"", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text.toStdString());
        EXPECT_EQ(InlineMarkdown::runs(test.text), test.runs);
    }
}

TEST(MarkdownView, OpensOnlyWebAndMailLinks)
{
    // Only http, https and mailto get through. A file, a script, the scheme of an app, a relative
    // name and an empty link are all refused.
    const struct {
        QString link;
        bool opens;
    } cases[] = {
        {"http://example.org/", true},
        {"https://example.org/a?b=c", true},
        {"mailto:someone@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"parleyminder://record", false},
        {"notes.md", false},
        {"", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.link.toStdString());
        QList<QUrl> opened;
        MarkdownView view(nullptr, [&opened](const QUrl& url) { opened.append(url); });
        view.setAnswer("[link](" + test.link + ")");
        // The signal is emitted by hand, so the rule is tested without needing a place to click,
        // even for a link the view might not draw as one. The opener has to have run by the time
        // emit returns, as the list is compared at once.
        Q_EMIT view.anchorClicked(QUrl(test.link));
        EXPECT_EQ(opened, test.opens ? QList<QUrl>{QUrl(test.link)} : QList<QUrl>{});
    }
}

TEST(MarkdownView, DrawsEveryKindOfBlockInOneSelectableDocument)
{
    MarkdownView view(nullptr, [](const QUrl&) {});
    view.resize(640, 720);
    view.setAnswer("# Weekly call\n## Summary\nA short *call* with **Dana** about `release-2` and "
                   "[the plan](https://example.org/plan), which runs long enough to wrap onto a second line.\n\n"
                   "- Point one\n  - Nested point that is long enough to wrap under its own text, not under the mark\n"
                   "- [ ] Book the room\n- [x] Send the notes\n1. First\n2) Second\n> A quote from the call\n"
                   "```\nlet x = 1\n  indented()\n```\n---\n### After the rule\nThe end.");
    view.show();
    test::saveScreenshot(view, "MarkdownView-blocks");

    // No spin is needed before reading: an answer this short is expected to be there already. The
    // markers are the view's own: "2) Second" is shown as "2.", a tab and the text, and tasks get
    // a box in place of their brackets.
    const QString text = view.text();
    for (const char* shown : {"Weekly call", "•\tPoint one", "☐\tBook the room", "☑\tSend the notes", "1.\tFirst",
                              "2.\tSecond", "A quote from the call", "let x = 1\n  indented()", "The end."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("**")) << "inline marks are drawn, not shown";
    // Typed letters must neither enter the text nor replace any of it.
    QTest::keyClicks(&view, "typed");
    EXPECT_EQ(view.text(), text) << "read only";
    view.selectAll();
    EXPECT_EQ(view.selectedText(), text) << "one selection over every block";

    // A nested row is indented further than its parent.
    const qreal parent = view.characterRect(text.indexOf("Point one")).left();
    const qreal nested = view.characterRect(text.indexOf("Nested point")).left();
    // The item's text begins right of the padding because its marker stands in between; one level
    // of nesting then adds exactly 18 pixels.
    EXPECT_GT(parent, MarkdownView::kPadding);
    EXPECT_EQ(nested - parent, 18);
}

// Quotes are plain rows whose bars the view paints in their margin; a rule right after one
// is drawn across the page, not pushed out of it.
TEST(MarkdownView, PaintsAQuoteBarBesideTheQuoteAndARuleAfterIt)
{
    // The width is chosen so that the quote takes exactly two lines, which the count of line tops
    // below confirms; another width or text could break that.
    MarkdownView view(nullptr, [](const QUrl&) {});
    view.resize(480, 300);
    view.setAnswer("Before.\n> A quote long enough to wrap onto a second line in a view as narrow as this one is\n"
                   "---\nAfter.");
    view.show();
    test::saveScreenshot(view, "MarkdownView-quote");
    const QImage shown = view.viewport()->grab().toImage();
    const QColor base = view.palette().color(QPalette::Base);
    // Any pixel that isn't the plain background counts as painted, so the checks hold whatever
    // colours the bar and the rule have.
    const auto differs = [&](qreal x, qreal y) { return shown.pixelColor(int(x), int(y)) != base; };

    const QString text = view.text();
    const qsizetype quote = text.indexOf("A quote");
    // The last character of the quote, one before its line end, so that its rectangle lies on the
    // second line.
    const qsizetype quoteEnd = text.indexOf("\n", quote) - 1;
    ASSERT_GE(quote, 0);
    const QRect first = view.characterRect(quote);
    const QRect last = view.characterRect(quoteEnd);
    QSet<int> lineTops;
    for (qsizetype at = quote; at <= quoteEnd; ++at)
        lineTops.insert(view.characterRect(at).top());
    EXPECT_EQ(lineTops.size(), 2) << "the quote wraps onto a second line";
    // Only the top, middle and bottom of this rectangle are used. It runs from the first line's
    // top to the last line's bottom, whatever the width of the second line.
    const QRectF lines(first.topLeft(), QPointF(last.right(), last.bottom()));
    const qreal left = MarkdownView::kPadding;
    const qreal textStart = first.left();
    // One pixel inside either end and once in the middle: a bar drawn beside one line only, or
    // broken between the two, fails at one of these heights.
    for (const qreal y : {lines.top() + 1, lines.center().y(), lines.bottom() - 1}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(differs(left + 1, y)) << "the bar spans the quote's lines";
        EXPECT_FALSE(differs(textStart - 2, y)) << "a gap between the bar and the text";
    }
    // Three pixels above the first line the margin is background again, so the bar doesn't reach
    // up beside "Before."
    EXPECT_FALSE(differs(left + 1, lines.top() - 3)) << "the bar ends with the quote";

    const qreal ruleTop = lines.bottom();
    const qreal ruleBottom = view.characterRect(text.indexOf("After.")).top();
    bool ruleDrawn = false;
    // The rule's exact height isn't fixed here. The middle column is searched from just below the
    // quote to just above "After.", and one painted pixel is enough; a rule pushed out of the page
    // would leave none.
    for (qreal y = ruleTop + 1; y < ruleBottom; ++y)
        ruleDrawn = ruleDrawn || differs(view.viewport()->width() / 2, y);
    EXPECT_TRUE(ruleDrawn) << "no rule between " << ruleTop << " and " << ruleBottom;
}

TEST(MarkdownView, ALongAnswerArrivesInSlicesWithItsLongLinesFoldedOnScreen)
{
    MarkdownView view;
    view.resize(600, 400);
    view.show();
    // 30 characters repeated 400 times make one list item of 12,000, with spaces to fold at.
    const QString words = QStringLiteral("the budget stays where it was ").repeated(400);
    // No space to fold at, and three times the fold length, so this code line has to be cut inside
    // a word into at least three rows.
    const QString unbroken = QString(3 * MarkdownView::kFoldLength, QLatin1Char('x'));
    // Two thousand short paragraphs make the answer long enough that it can't be complete when
    // setAnswer returns.
    const QString tail = QStringLiteral("Closing-line.\n\n").repeated(2000);
    view.setAnswer("Intro.\n\n- " + words + "\n\n```\n" + unbroken + "\nshort\n```\n\n" + tail);
    EXPECT_FALSE(view.isComplete()) << "one turn built it all";
    ASSERT_TRUE(test::spinUntil([&] { return view.isComplete(); }));

    QString shown;
    for (qsizetype row = 0; row < view.rowCount(); ++row) {
        EXPECT_LE(view.rowText(row).size(), MarkdownView::kFoldLength + 2) << "a marker and a tab at most beside the text";
        // Row texts carry no line ends, so joining them without a separator shows whether folding
        // lost, doubled or moved a character: "Intro." is followed directly by the item's marker.
        shown += view.rowText(row);
    }
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Intro.•\t") + words.trimmed()));
    EXPECT_TRUE(shown.contains(unbroken + QStringLiteral("short"))) << "the code's lines, folded and in order";
    EXPECT_EQ(shown.count(QStringLiteral("Closing-line.")), 2000);
    // Each row made from the long item could have repeated the marker; counting it in the whole
    // text shows that only the first one has it.
    EXPECT_EQ(view.text().count(QStringLiteral("•")), 1) << "a folded item keeps one marker";
}

// What the view shows, as selecting and copying get it: each block's text on a line of its own,
// list items after their marker and a tab, code line by line; folding for drawing breaks no line.
TEST(MarkdownView, ShowsEveryBlockOnALineOfItsOwnWhateverItsLength)
{
    const QString longWords = QStringLiteral("words ").repeated(1500).trimmed();
    // Blank lines between blocks each keep a line, while a rule adds no text: "One", two blank
    // lines, a rule and "Two" give "One", two empty lines and "Two". A fence opened at the very
    // end leaves one empty code line, and an answer of white space alone shows nothing.
    const struct {
        const char* name;
        QString answer;
        QString shown;
    } cases[] = {
        {"windows line ends", "# Title\r\n```\r\na\r\n\r\n\tb\r\n```\r\n- [x] done\r\n", "Title\na\n\n\tb\n☑\tdone\n"},
        {"a gap and a rule", "One\n\n\n---\nTwo", "One\n\n\nTwo\n"},
        {"a numbered item", "12) **Twelve**", "12.\tTwelve\n"},
        {"a fence never closed", "Text\n```", "Text\n\n"},
        {"a long item", "- " + longWords, "•\t" + longWords + "\n"},
        {"nothing", " \n\t\n", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        MarkdownView view(nullptr, [](const QUrl&) {});
        view.setAnswer(test.answer);
        ASSERT_TRUE(test::spinUntil([&] { return view.isComplete(); }));
        EXPECT_EQ(view.text(), test.shown);
        EXPECT_EQ(view.length(), test.shown.size());
        // Windows of 11 characters set 7 apart overlap, so they start and end at many places
        // around line ends. The last ones reach past the end and must be cut there: for the 11
        // characters of the numbered item, the window from 7 to 18 holds only "lve" and the line
        // end.
        for (qsizetype from = 0; from < test.shown.size(); from += 7)
            EXPECT_EQ(view.text(from, from + 11), test.shown.mid(from, 11)) << from;
    }
}

TEST(MarkdownView, SelectsByMouseAndKeyboardAndOpensLinksFromTheKeyboard)
{
    QList<QUrl> opened;
    MarkdownView view(nullptr, [&opened](const QUrl& url) { opened.append(url); });
    view.resize(600, 400);
    view.setAnswer("First line of the answer.\n\nSee [the plan](https://example.org/plan) and "
                   "[a file](file:///etc/passwd).\n\nThe last line.");
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    const QString text = view.text();

    // A drag selects, and a shift-click goes on from the selection's fixed end.
    const auto pointAt = [&](qsizetype location) { return view.characterRect(location).topLeft() + QPoint(1, 2); };
    // Both points lie just inside the left edge of their character, so the caret falls before it.
    // The drag ends before the space in front of "answer" and leaves that space out.
    const QPoint from = pointAt(text.indexOf("line of"));
    const QPoint to = pointAt(text.indexOf(" answer"));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(view.selectedText(), "line of the");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt(text.indexOf(" last")));
    EXPECT_EQ(view.selectedText(), text.mid(text.indexOf("line of"), text.indexOf(" last") - text.indexOf("line of")));

    // Shift and the arrows move the selection's moving end; the selection copies as its text.
    view.select(0, 0);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), "Fi");
    // End stops before the line end, so the selection has no line break until Down carries the
    // moving end into the next row.
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), "First line of the answer.");
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(view.selectedText().startsWith("First line of the answer.\n")) << view.selectedText().toStdString();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), text);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    // The fixed end is still at 0 from select(0, 0), so bringing the moving end back to the start
    // leaves an empty selection.
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.selection(), std::pair(qsizetype(0), qsizetype(0)));

    // Tab goes from link to link and Return opens one, only if the answer may open it.
    view.select(0, 0);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.selectedText(), "the plan");
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.selectedText(), "a file");
    // Return on the file link must do nothing. The single URL compared below proves both that the
    // first Return opened its link and that this one opened none.
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Backtab);
    EXPECT_EQ(view.selectedText(), "the plan");
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.org/plan")});

    // A click on a link opens it; a click beside it selects.
    opened.clear();
    // Aims at the middle of the link's third character, well inside the link. The list was cleared
    // before, so the URL found can only come from this click.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.characterRect(text.indexOf("the plan") + 2).center());
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.org/plan")});
}

