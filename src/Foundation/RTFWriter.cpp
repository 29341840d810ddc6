/*
 * Collects the fonts and colours of all runs first, then writes the body, and puts the header with
 * the finished tables in front of it. run() asks the same Tables object for its indexes, so the
 * numbers in the body match the entries in the header. Run texts, font families and link targets
 * pass through escaped(), which keeps the output ASCII.
 */
#include "Foundation/RTFWriter.h"

#include <cmath>

namespace pm::RTFWriter {
namespace {

// RTF measures lengths in twentieths of a point and font sizes in half points.
int twips(double points)
{
    return int(std::lround(points * 20));
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray escaped(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            // The space ends the control word and is not shown; without it, letters that follow
            // would become part of the word.
            out += "\\tab ";
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u < 0x20 || u == 0x7f) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + number(qint16(u)) + '?';
        }
    }
    return out;
}

// Size, bold and italic are left out because each run states them itself; one family in two sizes
// shares one entry.
struct FontKey {
    QString family;
    bool fixedPitch = false;
    bool operator==(const FontKey&) const = default;
};

class Tables {
public:
    explicit Tables(const RichText& text)
    {
        for (const RichText::Paragraph& paragraph : text.paragraphs) {
            for (const RichText::Run& run : paragraph.runs) {
                fontIndex(run.font);
                if (run.color)
                    colorIndex(*run.color);
            }
        }
    }

    // Finds the entry or adds it. Entries are only ever appended, so an index once given stays
    // valid.
    int fontIndex(const RichText::Font& font)
    {
        const FontKey key{font.family, font.fixedPitch};
        const qsizetype found = m_fonts.indexOf(key);
        if (found >= 0)
            return int(found);
        m_fonts.append(key);
        return int(m_fonts.size() - 1);
    }

    // Index 0 is the reader's automatic colour.
    int colorIndex(const RichText::Color& color)
    {
        const qsizetype found = m_colors.indexOf(color);
        if (found >= 0)
            return int(found + 1);
        // The size after the append is the new entry's index counted from 1: the first colour gets
        // 1, which agrees with found + 1 above.
        m_colors.append(color);
        return int(m_colors.size());
    }

    QByteArray header() const
    {
        QByteArray out = "{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            const FontKey& font = m_fonts.at(i);
            out += "{\\f" + number(i) + (font.fixedPitch ? "\\fmodern" : "\\fnil") + ' ' + escaped(font.family)
                 + ";}";
        }
        // The lone ";" is the empty entry 0, so the listed colours start at 1.
        out += "}\n{\\colortbl;";
        for (const RichText::Color& color : m_colors)
            out += "\\red" + number(color.red) + "\\green" + number(color.green) + "\\blue" + number(color.blue) + ';';
        out += "}\n";
        return out;
    }

private:
    QList<FontKey> m_fonts;
    QList<RichText::Color> m_colors;
};

// "\pard" clears what the paragraph before had set, tab stops included. A first-line indent of 10
// and a head indent of 30 points give "\li600\fi-400", a hanging indent.
QByteArray paragraphStyle(const RichText::ParagraphStyle& style)
{
    // RTF's first-line indent is relative to the left indent.
    QByteArray out = "\\pard\\sb" + number(twips(style.spaceBefore)) + "\\sa" + number(twips(style.spaceAfter))
                   + "\\li" + number(twips(style.headIndent)) + "\\fi"
                   + number(twips(style.firstLineIndent - style.headIndent));
    for (const double stop : style.tabStops)
        out += "\\tx" + number(twips(stop));
    return out;
}

QByteArray run(const RichText::Run& run, Tables& tables)
{
    // The braces confine the formatting to this run. "\fs" counts half points, so 11.5 points
    // become 23.
    QByteArray out = "{\\f" + number(tables.fontIndex(run.font)) + "\\fs"
                   + number(std::lround(run.font.pointSize * 2));
    if (run.font.bold)
        out += "\\b";
    if (run.font.italic)
        out += "\\i";
    if (run.strikeOut)
        out += "\\strike";
    if (run.color)
        out += "\\cf" + number(tables.colorIndex(*run.color));
    out += ' ' + escaped(run.text) + '}';
    if (run.link.isEmpty())
        return out;
    QString target = run.link;
    // A quote mark in the target would end the quoted field argument early.
    target.replace(QLatin1Char('"'), QLatin1String("%22"));
    return "{\\field{\\*\\fldinst{HYPERLINK \"" + escaped(target) + "\"}}{\\fldrslt" + out + "}}";
}

} // namespace

QByteArray write(const RichText& text)
{
    Tables tables(text);
    QByteArray body;
    for (const RichText::Paragraph& paragraph : text.paragraphs) {
        body += paragraphStyle(paragraph.style);
        for (const RichText::Run& each : paragraph.runs)
            body += run(each, tables);
        body += "\\par\n";
    }
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n" + tables.header() + body + "}\n";
}

} // namespace pm::RTFWriter
