#include "MainWindow/MarkdownView.h"

#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/InlineMarkdown.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace pm;
using InlineRun = InlineMarkdown::Run;

namespace {

InlineRun plain(const QString& text)
{
    return InlineRun::plain(text);
}

InlineRun marked(const QString& text, bool strong, bool emphasis, bool code = false, bool strikeOut = false,
                 const QString& link = {})
{
    return InlineRun{text, strong, emphasis, code, strikeOut, link};
}

} // namespace

namespace pm::InlineMarkdown {
void PrintTo(const Run& run, std::ostream* out)
{
    *out << "{'" << run.text.toStdString() << "' strong " << run.strong << " emphasis " << run.emphasis << " code "
         << run.code << " strike " << run.strikeOut << " link '" << run.link.toStdString() << "'}";
}
} // namespace pm::InlineMarkdown

TEST(MarkdownInline, ReadsInlineMarksAndLeavesBlockSyntaxAsText)
{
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

    const QString text = view.document()->toPlainText();
    for (const char* shown : {"Weekly call", "•\tPoint one", "☐\tBook the room", "☑\tSend the notes", "1.\tFirst",
                              "2.\tSecond", "A quote from the call", "let x = 1\n  indented()", "The end."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("**")) << "inline marks are drawn, not shown";
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_FALSE(view.openLinks());

    // A nested row is indented further than its parent.
    qreal parent = -1;
    qreal nested = -1;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(QString::fromUtf8("•\tPoint one")))
            parent = block.blockFormat().leftMargin();
        if (block.text().startsWith(QString::fromUtf8("•\tNested")))
            nested = block.blockFormat().leftMargin();
    }
    EXPECT_GT(parent, 0);
    EXPECT_EQ(nested - parent, 18);
}

namespace {

QTextBlock blockStartingWith(const QTextDocument& document, const QString& text)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(text))
            return block;
    }
    return {};
}

} // namespace

// Quotes are plain blocks whose bars the view paints in their margin; a rule right after one
// is drawn across the page, not pushed out of it.
TEST(MarkdownView, PaintsAQuoteBarBesideTheQuoteAndARuleAfterIt)
{
    MarkdownView view(nullptr, [](const QUrl&) {});
    view.resize(480, 300);
    view.setAnswer("Before.\n> A quote long enough to wrap onto a second line in a view as narrow as this one is\n"
                   "---\nAfter.");
    view.show();
    test::saveScreenshot(view, "MarkdownView-quote");
    const QImage shown = view.viewport()->grab().toImage();
    const QColor base = view.palette().color(QPalette::Base);
    const auto differs = [&](qreal x, qreal y) { return shown.pixelColor(int(x), int(y)) != base; };

    QAbstractTextDocumentLayout* layout = view.document()->documentLayout();
    const QTextBlock quote = blockStartingWith(*view.document(), "A quote");
    ASSERT_TRUE(quote.isValid());
    EXPECT_EQ(quote.layout()->lineCount(), 2);
    const QRectF text = layout->blockBoundingRect(quote);
    const qreal left = view.document()->documentMargin();
    const qreal textStart = left + quote.blockFormat().leftMargin();
    for (const qreal y : {text.top() + 1, text.center().y(), text.bottom() - 1}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(differs(left + 1, y)) << "the bar spans the quote's lines";
        EXPECT_FALSE(differs(textStart - 2, y)) << "a gap between the bar and the text";
    }
    EXPECT_FALSE(differs(left + 1, text.top() - 3)) << "the bar ends with the quote";

    const QTextBlock after = blockStartingWith(*view.document(), "After.");
    const qreal ruleTop = text.bottom();
    const qreal ruleBottom = layout->blockBoundingRect(after).top();
    bool ruleDrawn = false;
    for (qreal y = ruleTop + 1; y < ruleBottom; ++y)
        ruleDrawn = ruleDrawn || differs(view.document()->textWidth() / 2, y);
    EXPECT_TRUE(ruleDrawn) << "no rule between " << ruleTop << " and " << ruleBottom;
}

TEST(MarkdownView, ALongAnswerArrivesInSlicesWithItsLongLinesFoldedOnScreen)
{
    MarkdownView view;
    view.resize(600, 400);
    view.show();
    const QString words = QStringLiteral("the budget stays where it was ").repeated(400);
    const QString unbroken = QString(3 * MarkdownView::kFoldLength, QLatin1Char('x'));
    const QString tail = QStringLiteral("Closing-line.\n\n").repeated(2000);
    view.setAnswer("Intro.\n\n- " + words + "\n\n```\n" + unbroken + "\nshort\n```\n\n" + tail);
    EXPECT_FALSE(view.isComplete()) << "one turn built it all";
    ASSERT_TRUE(test::spinUntil([&] { return view.isComplete(); }));

    QString shown;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        EXPECT_LE(block.length() - 1, MarkdownView::kFoldLength + 2) << "a marker and a tab at most beside the text";
        shown += block.text();
    }
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Intro.•\t") + words.trimmed()));
    EXPECT_TRUE(shown.contains(unbroken + QStringLiteral("short"))) << "the code's lines, folded and in order";
    EXPECT_EQ(shown.count(QStringLiteral("Closing-line.")), 2000);
    EXPECT_EQ(view.document()->toPlainText().count(QStringLiteral("•")), 1) << "a folded item keeps one marker";
}
