/*
 * Turns Markdown, or the selected runs of its blocks, into HTML and rich text and puts the result
 * on a pasteboard. MarkdownView::blocks() cuts the source into blocks, InlineMarkdown::runs() cuts
 * a block's text into styled runs, and two builders walk the blocks in order, one writing tags and
 * the other appending styled paragraphs. Both pass links through the same filter. A list spans
 * several blocks, so the HTML builder keeps a stack of open lists between them, while the rich
 * text builder gives each item a paragraph of its own.
 */
#include "MainWindow/Answers/MarkdownCopy.h"

#include "Foundation/Cancellation.h"
#include "Foundation/RTFWriter.h"
#include "MainWindow/Answers/MarkdownView.h"
#include "UI/InlineMarkdown.h"
#include "UI/Pasteboard.h"
#include "UI/PasteboardItem.h"

#include <QFontDatabase>
#include <QList>
#include <optional>

namespace pm::MarkdownCopy {
namespace {

using Block = MarkdownView::Block;
using Run = InlineMarkdown::Run;

constexpr double kListIndent = 18;

// Links an answer may open; any other keeps its text only.
QString openableLink(const Run& run)
{
    // An empty result stands for no link; runsHTML() then writes the text without an anchor.
    return run.link.isEmpty() || !InlineMarkdown::isOpenable(QUrl(run.link)) ? QString() : run.link;
}

QString escaped(const QString& text)
{
    QString out = text;
    // The ampersand goes first: replaced later, it would escape again the ampersands that the
    // other replacements put in.
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

QString wrapped(const QString& text, const char* tag)
{
    // One arg() call fills both places in a single pass; chained calls would also replace a %1
    // that stands in the answer's own text.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), text);
}

// Wraps each run from the inside out: code innermost, then em, strong and s, with the link around
// them all. A run closes every tag it opens, so the pieces can simply be joined.
QString runsHTML(const QList<Run>& runs)
{
    QString out;
    for (const Run& run : runs) {
        QString piece = escaped(run.text);
        if (run.code)
            piece = wrapped(piece, "code");
        if (run.emphasis)
            piece = wrapped(piece, "em");
        if (run.strong)
            piece = wrapped(piece, "strong");
        if (run.strikeOut)
            piece = wrapped(piece, "s");
        // The address is percent-encoded and then escaped, since an ampersand between query
        // parameters is still special inside the attribute.
        if (const QString link = openableLink(run); !link.isEmpty())
            piece = QLatin1String("<a href=\"") + escaped(QUrl(link).toString(QUrl::FullyEncoded))
                  + QLatin1String("\">") + piece + QLatin1String("</a>");
        out += piece;
    }
    return out;
}

// Writes the document into m_out block by block. The last item of each open list is left without
// its closing tag, so that a deeper list can go inside it; m_lists remembers what is still to be
// closed, outermost first, with indents that strictly increase.
class HTMLBuilder {
public:
    QString build(const QList<Block>& blocks)
    {
        begin();
        for (const Block& block : blocks)
            add(block, block.kind == Block::Kind::code ? escaped(block.text) : inlineHTML(block.text));
        return end();
    }

    QString build(const QList<Excerpt>& excerpts)
    {
        begin();
        long long step = 0;
        for (const Excerpt& excerpt : excerpts) {
            // A huge answer's is built in the background, which may give it up.
            Cancellation::checkAtStep(step++);
            // Code keeps the bare text of its runs, escaped, as inline styles do not apply there;
            // other kinds go through runsHTML() like a whole answer's blocks.
            add(excerpt.block, excerpt.block.kind == Block::Kind::code ? escaped(plainText(excerpt.runs))
                                                                       : runsHTML(excerpt.runs));
        }
        return end();
    }

private:
    struct OpenList {
        int indent = 0;
        QString tag;
    };

    static QString plainText(const QList<Run>& runs)
    {
        QString text;
        for (const Run& run : runs)
            text += run.text;
        return text;
    }

    void begin() { m_out = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n"); }

    QString end()
    {
        // Lists may still be open after the last block; closing them here also leaves the stack
        // empty.
        closeAllLists();
        m_out += QLatin1String("</body></html>\n");
        return m_out;
    }

    // `content`: the block's text as HTML, its code escaped.
    void add(const Block& block, const QString& content)
    {
        using Kind = Block::Kind;
        switch (block.kind) {
        case Kind::heading: {
            closeAllLists();
            const QString tag = QStringLiteral("h%1").arg(block.level);
            m_out += QStringLiteral("<%1>%2</%1>\n").arg(tag, content);
            break;
        }
        case Kind::paragraph:
            closeAllLists();
            m_out += wrapped(content, "p") + QLatin1Char('\n');
            break;
        case Kind::quote:
            closeAllLists();
            m_out += wrapped(content, "blockquote") + QLatin1Char('\n');
            break;
        case Kind::code:
            closeAllLists();
            m_out += QLatin1String("<pre><code>") + content + QLatin1String("</code></pre>\n");
            break;
        case Kind::rule:
            closeAllLists();
            m_out += QLatin1String("<hr>\n");
            break;
        // A gap writes nothing and closes no list, so items with a gap between them stay in one
        // list.
        case Kind::gap:
            break;
        case Kind::bullet:
            item(block.indent, QStringLiteral("ul"), std::nullopt, content);
            break;
        case Kind::task:
            item(block.indent, QStringLiteral("ul"), std::nullopt, block.marker() + QLatin1Char(' ') + content);
            break;
        case Kind::numbered: {
            bool ok = false;
            // The last character of the number is its delimiter: "3." gives 3. If the rest is no
            // int, ok is false and the list opens without a start value.
            const int start = block.number.chopped(1).toInt(&ok, 10);
            item(block.indent, QStringLiteral("ol"), ok ? std::optional(start) : std::nullopt, content);
            break;
        }
        }
    }

    // Closes, innermost first, the lists that stand deeper than the given indent, each with its
    // last item. With lists at 0, 1 and 2 open, closeLists(0) closes those at 2 and 1.
    void closeLists(int deeperThan)
    {
        while (!m_lists.isEmpty() && m_lists.last().indent > deeperThan)
            m_out += QLatin1String("</li></") + m_lists.takeLast().tag + QLatin1Char('>');
    }

    void closeAllLists()
    {
        // Indents start at 0, so -1 closes every list.
        closeLists(-1);
        if (!m_out.endsWith(QLatin1Char('\n')))
            m_out += QLatin1Char('\n');
    }

    // Adds an item and leaves it open. Bullets at indents 0, 1, 0 open a list with an item, open a
    // second list inside that item, then close the inner list and the first item before the next
    // one starts.
    void item(int indent, const QString& tag, std::optional<int> start, const QString& content)
    {
        closeLists(indent);
        // A list of the other type at the same indent ends here. What is left on the stack stands
        // less deep, so the code below opens a new list.
        if (!m_lists.isEmpty() && m_lists.last().indent == indent && m_lists.last().tag != tag)
            m_out += QLatin1String("</li></") + m_lists.takeLast().tag + QLatin1Char('>');
        if (!m_lists.isEmpty() && m_lists.last().indent == indent) {
            m_out += QLatin1String("</li>");
        } else {
            // Only the number that opens a list counts: items 3 and 4 give a list starting at 3,
            // and the second item is numbered by the reader's software.
            if (tag == QLatin1String("ol") && start && *start != 1)
                m_out += QStringLiteral("<ol start=\"%1\">").arg(*start);
            else
                m_out += QLatin1Char('<') + tag + QLatin1Char('>');
            m_lists.append(OpenList{indent, tag});
        }
        m_out += QLatin1String("<li>") + content;
    }

    QString m_out;
    QList<OpenList> m_lists;
};

struct Fonts {
    RichText::Font base;
    RichText::Font code;
    RichText::Color grey{102, 102, 102};

    static Fonts current()
    {
        const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        Fonts fonts;
        fonts.base.family = general.family();
        // pointSizeF() is -1 for a font set in pixels, so a size of 12 stands in.
        fonts.base.pointSize = general.pointSizeF() > 0 ? general.pointSizeF() : 12;
        fonts.code.family = fixed.family();
        fonts.code.fixedPitch = true;
        fonts.code.pointSize = fonts.base.pointSize - 1;
        return fonts;
    }
};

// Collects one paragraph per block, gaps excepted. build() adds to m_text without clearing it, so
// a builder serves one build.
class RichTextBuilder {
public:
    RichText build(const QList<Block>& blocks)
    {
        for (const Block& block : blocks)
            add(block);
        return m_text;
    }

private:
    static RichText::ParagraphStyle style(double before, double after, double indent)
    {
        return RichText::ParagraphStyle{before, after, indent, indent, {}};
    }

    // A hanging indent: at level 1 the marker starts at 18 and both the tab stop and the wrapped
    // lines at 36, so the text lines up under itself.
    static RichText::ParagraphStyle listStyle(int indent)
    {
        const double first = kListIndent * indent;
        return RichText::ParagraphStyle{0, 2, first, first + kListIndent, {first + kListIndent}};
    }

    QList<RichText::Run> inlineRuns(const QString& text, const RichText::Font& font) const
    {
        QList<RichText::Run> runs;
        for (const Run& run : InlineMarkdown::runs(text)) {
            RichText::Run out;
            out.text = run.text;
            // Code takes the code font instead of the one passed in, so inline code in a heading
            // is not enlarged with it.
            out.font = run.code ? m_fonts.code : font;
            // A style already in the given font stays: a heading is bold throughout, whatever its
            // runs say.
            out.font.bold = out.font.bold || run.strong;
            out.font.italic = out.font.italic || run.emphasis;
            out.strikeOut = run.strikeOut;
            out.link = openableLink(run);
            runs.append(out);
        }
        return runs;
    }

    RichText::Run plain(const QString& text) const { return RichText::Run{text, m_fonts.base, false, {}, {}}; }

    void append(QList<RichText::Run> runs, const RichText::ParagraphStyle& style)
    {
        m_text.paragraphs.append(RichText::Paragraph{std::move(runs), style});
    }

    void listRow(int indent, const QString& marker, const QString& text)
    {
        // The tab after the marker carries the text to the stop that listStyle() sets.
        append(QList<RichText::Run>{plain(marker + QLatin1Char('\t'))} + inlineRuns(text, m_fonts.base),
               listStyle(indent));
    }

    void add(const Block& block)
    {
        using Kind = Block::Kind;
        switch (block.kind) {
        case Kind::heading: {
            RichText::Font font = m_fonts.base;
            // From a base of 12 points, level 1 gives 19.2, level 2 gives 16.2 and deeper levels
            // 13.8.
            font.pointSize *= block.level == 1 ? 1.6 : block.level == 2 ? 1.35 : 1.15;
            font.bold = true;
            append(inlineRuns(block.text, font), RichText::ParagraphStyle{block.level <= 2 ? 12.0 : 8.0, 4, 0, 0, {}});
            break;
        }
        case Kind::bullet:
        case Kind::task:
        case Kind::numbered:
            listRow(block.indent, block.marker(), block.text);
            break;
        case Kind::quote: {
            QList<RichText::Run> runs = inlineRuns(block.text, m_fonts.base);
            for (RichText::Run& run : runs)
                run.color = m_fonts.grey;
            append(runs, style(0, 6, 18));
            break;
        }
        case Kind::code:
            // The block's text goes in as one run, with no inline marks read.
            append({RichText::Run{block.text, m_fonts.code, false, {}, {}}}, style(4, 8, 18));
            break;
        case Kind::paragraph:
            append(inlineRuns(block.text, m_fonts.base), style(0, 6, 0));
            break;
        case Kind::rule: {
            // A rule becomes a paragraph of text, a row of 28 line characters in grey.
            RichText::Run line = plain(QString(28, QChar(0x2500)));
            line.color = m_fonts.grey;
            append({line}, style(6, 6, 0));
            break;
        }
        case Kind::gap:
            break;
        }
    }

    Fonts m_fonts = Fonts::current();
    RichText m_text;
};

} // namespace

void write(const QString& markdown, Form form, Pasteboard& pasteboard)
{
    PasteboardItem item;
    if (form == Form::markdown) {
        item.setData(Pasteboard::kPlainText, markdown.toUtf8());
        pasteboard.write(item);
        return;
    }
    // Kept in a variable because it serves twice: for the RTF and, with formattedText, for the
    // plain text.
    const RichText rich = richText(markdown);
    item.setData(Pasteboard::kRTF, RTFWriter::write(rich));
    item.setData(Pasteboard::kHTML, html(markdown).toUtf8());
    item.setData(Pasteboard::kPlainText, (form == Form::standard ? markdown : rich.plainText()).toUtf8());
    pasteboard.write(item);
}

QString html(const QString& markdown)
{
    return HTMLBuilder().build(MarkdownView::blocks(markdown));
}

QString html(const QList<Excerpt>& excerpts)
{
    return HTMLBuilder().build(excerpts);
}

QString inlineHTML(const QString& text)
{
    return runsHTML(InlineMarkdown::runs(text));
}

RichText richText(const QString& markdown)
{
    return RichTextBuilder().build(MarkdownView::blocks(markdown));
}

} // namespace pm::MarkdownCopy
