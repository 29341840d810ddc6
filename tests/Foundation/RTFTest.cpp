#include "Foundation/RTFReader.h"
#include "Foundation/RTFWriter.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

RichText::Run run(const QString& text)
{
    RichText::Run run;
    run.text = text;
    run.font.family = QStringLiteral("DejaVu Sans");
    return run;
}

RichText oneParagraph(const QList<RichText::Run>& runs, RichText::ParagraphStyle style = {})
{
    RichText text;
    text.paragraphs.append(RichText::Paragraph{runs, style});
    return text;
}

} // namespace

TEST(RTFWriter, EscapesControlCharactersAndWritesOnlyASCII)
{
    const struct {
        QString text;
        QByteArray written;
    } cases[] = {
        {"a\\b", "a\\\\b"},
        {"{braces}", "\\{braces\\}"},
        {"Caf\u00e9", "Caf\\u233?"},
        {"\u2014", "\\u8212?"},
        {"\u2610", "\\u9744?"},
        // Beyond the first plane: two UTF-16 units, each as a signed number.
        {QString::fromUcs4(U"\U0001F600"), "\\u-10179?\\u-8704?"},
        {"a\tb", "a\\tab b"},
        {"line\nnext", "line\\line next"},
        {"bell\a", "bell"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text.toStdString());
        const QByteArray rtf = RTFWriter::write(oneParagraph({run(test.text)}));
        EXPECT_TRUE(rtf.contains(" " + test.written + "}")) << rtf.toStdString();
        for (const char c : rtf)
            EXPECT_LT(uchar(c), 0x80) << "only ASCII";
    }
}

TEST(RTFWriter, WritesFontsSizesColoursStylesAndLinks)
{
    RichText::Run heading = run("Title");
    heading.font.pointSize = 16.2;
    heading.font.bold = true;
    RichText::Run code = run("x = 1");
    code.font = RichText::Font{"DejaVu Sans Mono", 11, true, false, true};
    RichText::Run grey = run("quiet");
    grey.color = RichText::Color{102, 102, 102};
    grey.strikeOut = true;
    RichText::Run link = run("site");
    link.link = "https://example.org/?q=\"x\"";
    RichText::ParagraphStyle list{0, 2, 18, 36, {36}};
    const QByteArray rtf = RTFWriter::write(oneParagraph({heading, code, grey, link}, list));

    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil DejaVu Sans;}{\\f1\\fmodern DejaVu Sans Mono;}}"));
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red102\\green102\\blue102;}"));
    EXPECT_TRUE(rtf.contains("\\pard\\sb0\\sa40\\li720\\fi-360\\tx720")) << "indents are relative to the left one";
    EXPECT_TRUE(rtf.contains("{\\f0\\fs32\\b Title}"));
    EXPECT_TRUE(rtf.contains("{\\f1\\fs22\\i x = 1}"));
    EXPECT_TRUE(rtf.contains("{\\f0\\fs24\\strike\\cf1 quiet}"));
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/?q=%22x%22\"}}{\\fldrslt{\\f0\\fs24 site}}}"));
    EXPECT_TRUE(rtf.endsWith("\\par\n}\n"));
}

TEST(RTFReader, ReadsBackTheWritersText)
{
    const QList<QList<QString>> paragraphs = {
        {},
        {""},
        {"Summary", "A short call."},
        {"\u2022\tPoint one", "\u2610\tNested {point} \\ here"},
        {"Caf\u00e9 \u2014 na\u00efve \u65e5\u672c", QString::fromUcs4(U"emoji \U0001F600 end")},
        {"code line\n  indented line"},
    };
    for (const QList<QString>& texts : paragraphs) {
        RichText text;
        for (const QString& each : texts) {
            RichText::Run linked = run(each);
            linked.link = "https://example.org/";
            text.paragraphs.append(RichText::Paragraph{{run(each), linked}, {}});
        }
        SCOPED_TRACE(text.plainText().toStdString());
        EXPECT_EQ(RTFReader::plainText(RTFWriter::write(text)), text.plainText());
    }
}

TEST(RTFReader, ReadsOtherWritersDocuments)
{
    const struct {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"{\\rtf1\\ansi Caf\\'e9 \\'93quoted\\'94}", "Caf\u00e9 \u201cquoted\u201d"},
        {"{\\rtf1{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}Text\\par}", "Text\n"},
        {"{\\rtf1 {\\*\\generator Writer;}{\\info{\\title T}}shown}", "shown"},
        {"{\\rtf1\\uc2 \\u8212\\'97\\'97 dash}", "\u2014 dash"},
        {"{\\rtf1\\uc0 \\u233 e}", "\u00e9e"},
        {"{\\rtf1 a\\tab b\\line c\\emdash\\~d}", "a\tb\nc\u2014\u00a0d"},
        {"{\\rtf1 \\{\\}\\\\}", "{}\\"},
        {"{\\rtf1 line\r\nbreaks are ignored}", "linebreaks are ignored"},
        {"{\\rtf1 unbalanced}}} {{still}", "unbalanced still"},
        {"{\\rtf1 bad hex \\'zz and \\'4", "bad hex zz and 4"},
        {"{\\rtf1 huge \\u99999999999999999 end}", "huge end"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.rtf.toStdString());
        EXPECT_EQ(RTFReader::plainText(test.rtf), test.text);
    }
}
