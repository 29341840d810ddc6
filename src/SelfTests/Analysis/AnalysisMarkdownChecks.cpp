/*
 * Runs one sample Markdown answer through the block parser, the HTML and rich text makers and the
 * pasteboard writer, and compares the results with text written out by hand. The parser is checked
 * on the suite's own thread. Everything that needs fonts or a pasteboard is made in a single hop
 * to the main thread, which brings back a plain struct of results, so the comparisons after it run
 * on the suite's thread again. Most expectations are tied to the sample word for word, so a change
 * to the sample means changing them too.
 */
#include "SelfTests/Analysis/AnalysisMarkdownChecks.h"

#include "Core/ParleyminderAddresses.h"
#include "Foundation/MainQueue.h"
#include "Foundation/RTFReader.h"
#include "Foundation/RichText.h"
#include "MainWindow/Answers/MarkdownCopy.h"
#include "MainWindow/Answers/MarkdownView.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "UI/Pasteboard.h"

#include <QUuid>
#include <algorithm>

namespace pm {

namespace {

using Block = MarkdownView::Block;

// Has one blank line, which the gap count relies on, and ends in the rule without a line break,
// which the checks of the last block and of the HTML's end rely on.
const QString kSampleAnswer = QStringLiteral("## Summary\n"
                                             "A short *call*.\n"
                                             "\n"
                                             "- Point one\n"
                                             "  - Nested point\n"
                                             "- [ ] Alice: send the plan (Friday)\n"
                                             "- [x] Done already\n"
                                             "1. First\n"
                                             "> A quote\n"
                                             "```\n"
                                             "code line\n"
                                             "```\n"
                                             "---");

// The blank line leaves no trace here, and the nested bullet starts like the outer one, since its
// depth lives in the paragraph style and not in the characters. The rule becomes 28 line
// characters.
const QString kRichPlainText = QStringLiteral("Summary\nA short call.\n\u2022\tPoint one\n\u2022\tNested point\n"
                                              "\u2610\tAlice: send the plan (Friday)\n\u2611\tDone already\n1.\tFirst\n"
                                              "A quote\ncode line\n")
                               + QString(28, QChar(0x2500)) + QLatin1Char('\n');

// What one copy left on the pasteboard.
struct Copied {
    QString plainText;
    QByteArray rtf;
    QString html;
};

// Everything the copy checks look at, made where fonts and pasteboards live.
struct CopyResults {
    QString html;
    QString inlineHTML;
    RichText richText;
    Copied standard;
    Copied markdown;
    Copied formattedText;
};

Copied copiedAs(MarkdownCopy::Form form, Pasteboard& pasteboard)
{
    // Writing comes first, then all three types are read back; a type the form doesn't offer is
    // expected to come back empty.
    MarkdownCopy::write(kSampleAnswer, form, pasteboard);
    return {QString::fromUtf8(pasteboard.data(Pasteboard::kPlainText)), pasteboard.data(Pasteboard::kRTF),
            QString::fromUtf8(pasteboard.data(Pasteboard::kHTML))};
}

QString inlineSample()
{
    return QStringLiteral("**Bold** `a < b` [site](%1) & more").arg(ParleyminderAddresses::siteURL());
}

CopyResults copyResults()
{
    // The fresh UUID gives each call a pasteboard name of its own, so no other run's copies can
    // show up in the results.
    Pasteboard& pasteboard =
        Pasteboard::named(QStringLiteral("Parleyminder-analysis-self-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Braces evaluate their items from left to right, so the three copies share one pasteboard in
    // this order. The Markdown copy follows the standard one, so its RTF and HTML are empty only
    // if writing also drops what the copy before it left.
    CopyResults results{MarkdownCopy::html(kSampleAnswer),
                        MarkdownCopy::inlineHTML(inlineSample()),
                        MarkdownCopy::richText(kSampleAnswer),
                        copiedAs(MarkdownCopy::Form::standard, pasteboard),
                        copiedAs(MarkdownCopy::Form::markdown, pasteboard),
                        copiedAs(MarkdownCopy::Form::formattedText, pasteboard)};
    // The results hold their own strings and bytes by now, so the pasteboard can be emptied before
    // they are returned.
    pasteboard.clear();
    return results;
}

bool has(const QList<Block>& blocks, const Block& block)
{
    return blocks.contains(block);
}

// The run and the paragraph that hold the plain text's character at the index.
struct Place {
    const RichText::Run* run = nullptr;
    const RichText::Paragraph* paragraph = nullptr;
};

// Finds a character by adding up run lengths. Nothing is added between paragraphs, so an index
// into plainText() fits only while the runs themselves carry the line breaks and list marks. The
// pointers lead into the given text, which must outlive the result.
Place placeOf(const RichText& text, qsizetype index)
{
    // indexOf() gives -1 for text it can't find; that ends as an empty place, which the checks
    // test for before they look at a font or style.
    if (index < 0)
        return {};
    qsizetype start = 0;
    for (const RichText::Paragraph& paragraph : text.paragraphs) {
        for (const RichText::Run& run : paragraph.runs) {
            // An index at a run's end belongs to the next run. With "Summary\n" and "A short " as
            // the first runs, 8 characters each, index 16 passes both and lands on "call".
            if (index < start + run.text.size())
                return {&run, &paragraph};
            start += run.text.size();
        }
    }
    return {};
}

QString styleText(const RichText::Paragraph* paragraph)
{
    // The caller builds this detail whether or not its check passes, so a missing paragraph has to
    // give text too.
    if (!paragraph)
        return QStringLiteral("nil");
    return QStringLiteral("first line %1 pt, head %2 pt").arg(paragraph->style.firstLineIndent).arg(paragraph->style.headIndent);
}

} // namespace

void AnalysisMarkdownChecks::checkMarkdown()
{
    title(QStringLiteral("Markdown view"));
    const QList<Block> blocks = MarkdownView::blocks(kSampleAnswer);
    // first() needs a list that isn't empty, so the size is tested ahead of it; the same goes for
    // last() further down.
    check(!blocks.isEmpty() && blocks.first() == Block::heading(2, QStringLiteral("Summary")), QStringLiteral("headings"));
    // The two spaces before the sample's nested bullet make depth 1; the outer rows are at depth
    // 0.
    check(has(blocks, Block::bullet(1, QStringLiteral("Nested point"))), QStringLiteral("nested bullets"));
    check(has(blocks, Block::task(0, false, QStringLiteral("Alice: send the plan (Friday)")))
              && has(blocks, Block::task(0, true, QStringLiteral("Done already"))),
          QStringLiteral("checklists"));
    check(has(blocks, Block::numbered(0, QStringLiteral("1."), QStringLiteral("First"))), QStringLiteral("numbered"));
    check(has(blocks, Block::quote(QStringLiteral("A quote"))) && has(blocks, Block::code(QStringLiteral("code line")))
              && !blocks.isEmpty() && blocks.last() == Block::rule(),
          QStringLiteral("quotes, code blocks and rules"));
    // An exact count also fails if a gap turns up between blocks that have no blank line between
    // them.
    check(std::count(blocks.begin(), blocks.end(), Block::gap()) == 1, QStringLiteral("blank lines make one gap"));

    title(QStringLiteral("Copy"));
    // Fonts and pasteboards belong to the main thread, which turns its loop while the suite runs.
    const CopyResults copied = MainQueue::runAndWait(&copyResults);
    const QString& html = copied.html;
    check(html.contains(QStringLiteral("<h2>Summary</h2>")) && html.contains(QStringLiteral("<p>A short <em>call</em>.</p>")),
          QStringLiteral("HTML headings and inline emphasis"), html);
    // Line breaks are taken out first, so this fixes nesting and order but not the layout. The
    // inner list has to sit inside the item "Point one", before that item closes.
    check(QString(html).remove(QLatin1Char('\n'))
              .contains(QStringLiteral("<ul><li>Point one<ul><li>Nested point</li></ul></li><li>\u2610 Alice: send the plan "
                                       "(Friday)</li><li>\u2611 Done already</li></ul><ol><li>First</li></ol>")),
          QStringLiteral("HTML lists nest, and a checklist's boxes are characters"), html);
    // Line breaks stay in this comparison, and the closing body tag shows that nothing follows the
    // rule.
    check(html.contains(QStringLiteral("<blockquote>A quote</blockquote>\n<pre><code>code line</code></pre>\n<hr>\n</body>")),
          QStringLiteral("HTML quotes, code blocks and rules"), html);
    check(copied.inlineHTML
              == QStringLiteral("<strong>Bold</strong> <code>a &lt; b</code> <a href=\"%1\">site</a> &amp; more")
                     .arg(ParleyminderAddresses::siteURL()),
          QStringLiteral("HTML inline bold, code, links and escaping"));

    const QString plain = copied.richText.plainText();
    check(plain == kRichPlainText, QStringLiteral("the rich text's plain text is the answer without its marks"),
          CheckTexts::quoted(plain));
    // Index 0 is the heading's first character, as the plain text starts with "Summary".
    const Place heading = placeOf(copied.richText, 0);
    const Place emphasis = placeOf(copied.richText, plain.indexOf(QStringLiteral("call")));
    check(heading.run && heading.run->font.bold && emphasis.run && emphasis.run->font.italic,
          QStringLiteral("the rich text's headings are bold and its emphasis italic"));
    const Place nested = placeOf(copied.richText, plain.indexOf(QStringLiteral("Nested")));
    check(nested.paragraph && nested.paragraph->style.firstLineIndent == 18 && nested.paragraph->style.headIndent == 36,
          QStringLiteral("a nested row is indented"), styleText(nested.paragraph));

    check(copied.standard.plainText == kSampleAnswer && !copied.standard.rtf.isEmpty()
              && copied.standard.html.contains(QStringLiteral("<h2>Summary</h2>")),
          QStringLiteral("Copy puts the Markdown as plain text, and RTF and HTML, on the pasteboard"));
    check(copied.markdown.plainText == kSampleAnswer && copied.markdown.rtf.isEmpty() && copied.markdown.html.isEmpty(),
          QStringLiteral("Copy as Markdown puts the Markdown alone"));
    // Here the plain text is the version without marks, where the other two forms keep the
    // Markdown itself. The HTML must equal what html() gives when called directly.
    check(copied.formattedText.plainText == plain && !copied.formattedText.rtf.isEmpty() && copied.formattedText.html == html,
          QStringLiteral("Copy as Formatted Text puts the text without its marks as plain text, with RTF and HTML"));
    // Without RTF the reader isn't called, and the empty string then fails the comparison below.
    const QString readBack = copied.formattedText.rtf.isEmpty() ? QString() : RTFReader::plainText(copied.formattedText.rtf);
    check(readBack.startsWith(QStringLiteral("Summary\nA short call.\n\u2022\tPoint one")), QStringLiteral("the RTF reads back"),
          readBack.isEmpty() ? QString() : CheckTexts::quoted(readBack));
}

} // namespace pm
