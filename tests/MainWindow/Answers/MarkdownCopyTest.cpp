#include "MainWindow/Answers/MarkdownCopy.h"

#include "Foundation/RTFReader.h"
#include "Foundation/RTFWriter.h"
#include "MainWindow/Answers/MarkdownView.h"
#include "Support/QtPrinters.h"
#include "UI/Pasteboard.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace pm;

namespace {

const QString kTask = "Book the *room*";
const QString kExample = "## Summary\nA short *call*.\n\n- Point one\n  - Nested point\n- [ ] " + kTask
                       + "\n- [x] Done already\n1. First\n> A quote\n```\ncode line\n```\n---";

// Where each fragment starts, in order; -1 once one is missing or out of order.
qsizetype fragmentsInOrder(const QString& text, const QStringList& fragments)
{
    qsizetype from = 0;
    for (const QString& fragment : fragments) {
        const qsizetype at = text.indexOf(fragment, from);
        if (at < 0)
            return -1;
        from = at + fragment.size();
    }
    return from;
}

QStringList words(const QString& text)
{
    return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

Pasteboard& freshPasteboard()
{
    return Pasteboard::named(QUuid::createUuid().toString());
}

} // namespace

TEST(MarkdownCopyHTML, WritesTheBlocksAsOneDocument)
{
    const QString html = MarkdownCopy::html(kExample);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n<h2>")) << html.toStdString();
    EXPECT_GT(fragmentsInOrder(html, {"<h2>Summary</h2>", "<p>A short <em>call</em>.</p>",
                                      "<ul><li>Point one<ul><li>Nested point</li></ul></li><li>☐ Book the <em>room</em>"
                                      "</li><li>☑ Done already</li></ul><ol><li>First</li></ol>",
                                      "<blockquote>A quote</blockquote>\n<pre><code>code line</code></pre>\n<hr>\n</body>"}),
              0)
        << html.toStdString();
    EXPECT_TRUE(html.endsWith("</body></html>\n"));
    EXPECT_EQ(MarkdownCopy::html(""), "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n</body></html>\n");
}

TEST(MarkdownCopyHTML, OpensClosesAndNumbersLists)
{
    const struct {
        QString markdown;
        QString body;
    } cases[] = {
        {"3. three\n4. four", "<ol start=\"3\"><li>three</li><li>four</li></ol>\n"},
        {"1) one\n2) two", "<ol><li>one</li><li>two</li></ol>\n"},
        {"- a\n1. b", "<ul><li>a</li></ul><ol><li>b</li></ol>\n"},
        {"- a\n\n- b", "<ul><li>a</li><li>b</li></ul>\n"},
        {"- a\ntext\n- b", "<ul><li>a</li></ul>\n<p>text</p>\n<ul><li>b</li></ul>\n"},
        {"- a\n    - deep\n- b", "<ul><li>a<ul><li>deep</li></ul></li><li>b</li></ul>\n"},
        {"```\n<b>&\"x\"</b> **not bold**\n```", "<pre><code>&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt; **not bold**</code></pre>\n"},
        {"# 1. not a list", "<h1>1. not a list</h1>\n"},
    };
    const QString head = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n";
    for (const auto& test : cases) {
        SCOPED_TRACE(test.markdown.toStdString());
        EXPECT_EQ(MarkdownCopy::html(test.markdown), head + test.body + "</body></html>\n");
    }
}

TEST(MarkdownCopyHTML, MarksInlineRunsAndEscapesTheirText)
{
    const struct {
        QString text;
        QString html;
    } cases[] = {
        {"**Bold** `a < b` [site](https://example.org/?a=1&b=2) & more",
         "<strong>Bold</strong> <code>a &lt; b</code> <a href=\"https://example.org/?a=1&amp;b=2\">site</a> &amp; more"},
        {"~~gone~~ and ***both***", "<s>gone</s> and <strong><em>both</em></strong>"},
        {"it's \"quoted\"", "it's &quot;quoted&quot;"},
        {"[mail](mailto:someone@example.org)", "<a href=\"mailto:someone@example.org\">mail</a>"},
        // A model's answer may be steered to carry links that run or read things.
        {"[click](javascript:alert(1)) [file](file:///etc/passwd) [rel](notes.md)", "click file rel"},
        {"  kept  ", "  kept  "},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text.toStdString());
        EXPECT_EQ(MarkdownCopy::inlineHTML(test.text), test.html);
    }
}

TEST(MarkdownCopyRichText, ShowsTheBlocksWithoutTheirMarks)
{
    const RichText rich = MarkdownCopy::richText(kExample);
    EXPECT_TRUE(rich.plainText().startsWith("Summary\nA short call.\n•\tPoint one\n•\tNested point\n☐\tBook the room\n"
                                            "☑\tDone already\n1.\tFirst\nA quote\ncode line\n"))
        << rich.plainText().toStdString();
    ASSERT_EQ(rich.paragraphs.size(), 10);
    const RichText::Paragraph& heading = rich.paragraphs.at(0);
    EXPECT_TRUE(heading.runs.at(0).font.bold);
    EXPECT_GT(heading.runs.at(0).font.pointSize, rich.paragraphs.at(1).runs.at(0).font.pointSize);
    EXPECT_TRUE(rich.paragraphs.at(1).runs.at(1).font.italic) << "emphasis";
    const RichText::ParagraphStyle& parent = rich.paragraphs.at(2).style;
    const RichText::ParagraphStyle& nested = rich.paragraphs.at(3).style;
    EXPECT_GT(nested.firstLineIndent, parent.firstLineIndent);
    EXPECT_GT(nested.headIndent, parent.headIndent);
    EXPECT_EQ(nested.tabStops, QList<double>{nested.headIndent}) << "wrapped lines line up with the text";
    EXPECT_TRUE(rich.paragraphs.at(8).runs.at(0).font.fixedPitch) << "code";
    EXPECT_TRUE(rich.paragraphs.at(7).runs.at(0).color) << "quotes are grey";
    EXPECT_TRUE(MarkdownCopy::richText("").paragraphs.isEmpty());
    EXPECT_EQ(MarkdownCopy::richText("7) seventh").plainText(), "7.\tseventh\n");
    EXPECT_EQ(MarkdownCopy::richText("```\n**kept**\n```").plainText(), "**kept**\n");
}

TEST(MarkdownCopyRichText, KeepsOnlyLinksAnAnswerMayOpen)
{
    const RichText rich = MarkdownCopy::richText(
        "[web](https://example.org) [mail](mailto:a@example.org) [run](javascript:alert(1)) [read](file:///etc/passwd)");
    QStringList links;
    for (const RichText::Run& run : rich.paragraphs.at(0).runs)
        links.append(run.link);
    links.removeAll(QString());
    EXPECT_EQ(links, (QStringList{"https://example.org", "mailto:a@example.org"}));
    EXPECT_EQ(rich.plainText(), "web mail run read\n");
    const QByteArray rtf = RTFWriter::write(rich);
    EXPECT_FALSE(rtf.contains("javascript")) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains("file:"));
}

TEST(MarkdownCopyRichText, ItsRTFReadsBackToTheSameWordsHereAndInUnrtf)
{
    const RichText rich = MarkdownCopy::richText(kExample + "\nCaf\u00e9 {braces} \\ back\\slash");
    const QByteArray rtf = RTFWriter::write(rich);
    EXPECT_EQ(RTFReader::plainText(rtf), rich.plainText());

    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    if (unrtf.isEmpty())
        GTEST_SKIP() << "needs unrtf (scripts/setup.sh installs it)";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("answer.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();
    QProcess process;
    process.start(unrtf, {"--text", file.fileName()});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    // unrtf heads its text with comment lines of its own.
    lines.removeIf([](const QString& line) { return line.startsWith("###") || line.startsWith("-----"); });
    // Its text output writes "?" for every character beyond ASCII.
    QString ours = RTFReader::plainText(rtf);
    for (QChar& c : ours)
        c = c.unicode() < 0x80 ? c : QChar('?');
    EXPECT_EQ(words(lines.join('\n')), words(ours));
}

TEST(MarkdownCopy, WritesOneItemInTheFormsTypes)
{
    const struct {
        MarkdownCopy::Form form;
        QStringList types;
        QString plainText;
    } cases[] = {
        {MarkdownCopy::Form::standard, {Pasteboard::kRTF, Pasteboard::kHTML, Pasteboard::kPlainText}, kExample},
        {MarkdownCopy::Form::markdown, {Pasteboard::kPlainText}, kExample},
        {MarkdownCopy::Form::formattedText, {Pasteboard::kRTF, Pasteboard::kHTML, Pasteboard::kPlainText},
         MarkdownCopy::richText(kExample).plainText()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(int(test.form));
        Pasteboard& pasteboard = freshPasteboard();
        MarkdownCopy::write("old", MarkdownCopy::Form::standard, pasteboard);
        MarkdownCopy::write(kExample, test.form, pasteboard);
        EXPECT_EQ(pasteboard.types(), test.types);
        EXPECT_EQ(QString::fromUtf8(pasteboard.data(Pasteboard::kPlainText)), test.plainText);
        if (test.types.contains(Pasteboard::kHTML)) {
            EXPECT_EQ(QString::fromUtf8(pasteboard.data(Pasteboard::kHTML)), MarkdownCopy::html(kExample));
            EXPECT_EQ(RTFReader::plainText(pasteboard.data(Pasteboard::kRTF)),
                      MarkdownCopy::richText(kExample).plainText());
        }
    }
    Pasteboard& pasteboard = freshPasteboard();
    MarkdownCopy::write(kExample, MarkdownCopy::Form::formattedText, pasteboard);
    const QString plain = QString::fromUtf8(pasteboard.data(Pasteboard::kPlainText));
    for (const char* mark : {"#", "*", "`", "- ", ">"})
        EXPECT_FALSE(plain.contains(mark)) << mark;
}
