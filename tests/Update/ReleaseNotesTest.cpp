#include "Update/ReleaseNotes.h"

#include "Support/QtPrinters.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <ostream>

using namespace pm;

namespace {

// What a stretch of the filled document looks like to the reader.
struct Shown {
    QString text;
    QString link;  // empty: not a link
    bool bold = false;
    bool italic = false;

    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << "{'" << shown.text.toStdString() << "' link '" << shown.link.toStdString() << "' bold " << shown.bold
         << " italic " << shown.italic << "}";
}

Shown plain(const QString& text)
{
    return {text, {}, false, false};
}

Shown linked(const QString& text, const QString& address)
{
    return {text, address, false, false};
}

// Adds a stretch to a line; one that looks like the last joins it.
void append(QList<Shown>& line, const Shown& shown)
{
    const bool alike = !line.isEmpty() && line.last().link == shown.link && line.last().bold == shown.bold
                    && line.last().italic == shown.italic;
    if (alike)
        line.last().text += shown.text;
    else
        line.append(shown);
}

// Each line of the document as its stretches.
QList<QList<Shown>> shownLines(const QTextDocument& document)
{
    QList<QList<Shown>> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QList<Shown> line;
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            const QTextFragment fragment = piece.fragment();
            const QTextCharFormat format = fragment.charFormat();
            append(line, {fragment.text(), format.isAnchor() ? format.anchorHref() : QString(),
                          format.fontWeight() >= QFont::Bold, format.fontItalic()});
        }
        lines.append(line);
    }
    return lines;
}

QList<QList<Shown>> filled(const QString& notes)
{
    QTextDocument document;
    ReleaseNotes::fill(document, notes, QGuiApplication::palette());
    return shownLines(document);
}

struct Scheme {
    QString address;
    bool opens;
};

const QList<Scheme> kSchemes{
    {"https://example.com/a", true},    {"http://example.com/b", true},  {"mailto:help@example.com", true},
    {"HTTPS://example.com/upper", true}, {"ftp://a", false},             {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},     {"parleyminder://open", false},  {"relative/page.html", false},
};

} // namespace

TEST(ReleaseNotes, AdjacentLinksOfEverySchemeKeepOnlyTheWebAndMailLinks)
{
    for (const Scheme& first : kSchemes) {
        for (const Scheme& second : kSchemes) {
            const QString notes = QString("x [a](%1)[b](%2)").arg(first.address, second.address);
            QList<Shown> expected{plain("x ")};
            append(expected, first.opens ? linked("a", first.address) : plain("a"));
            append(expected, second.opens ? linked("b", second.address) : plain("b"));
            EXPECT_EQ(filled(notes), QList<QList<Shown>>{expected}) << notes.toStdString();
        }
    }
}

TEST(ReleaseNotes, ReadsEachLineForInlineMarksOnly)
{
    const struct {
        const char* name;
        QString notes;
        QList<QList<Shown>> lines;
    } cases[] = {
        {"a link at the start of a line", "[a](https://a.example) then text",
         {{linked("a", "https://a.example"), plain(" then text")}}},
        {"a link at the end of a line", "text then [b](https://b.example)",
         {{plain("text then "), linked("b", "https://b.example")}}},
        {"a line that is one link", "[only](mailto:x@example.com)", {{linked("only", "mailto:x@example.com")}}},
        {"an unopenable link at each end", "[a](ftp://a) middle [b](file:///b)", {{plain("a middle b")}}},
        {"emphasis nested around links", "**bold [a](https://a.example) *both [b](ftp://b)* end**",
         {{{"bold ", {}, true, false},
           {"a", "https://a.example", true, false},
           {" ", {}, true, false},
           {"both b", {}, true, true},
           {" end", {}, true, false}}}},
        {"a link inside emphasis inside a link's text", "*[**in**](https://c.example)*",
         {{{"in", "https://c.example", true, true}}}},
        {"block syntax stays text and the lines stay lines",
         "# Title\n- first\n  1. second\n> quoted\n\n```\ncode",
         {{plain("# Title")}, {plain("- first")}, {plain("  1. second")}, {plain("> quoted")}, {}, {plain("```")},
          {plain("code")}}},
        {"white space is kept", "  two  spaces\tand a tab  ", {{plain("  two  spaces\tand a tab  ")}}},
        {"lines ended by CR LF", "one\r\ntwo", {{plain("one")}, {plain("two")}}},
        {"HTML is text", "<a href=\"https://x.example\">x</a>", {{plain("<a href=\"https://x.example\">x</a>")}}},
        {"a text the reader makes nothing of is shown as written", "![picture](https://x.example/p.png)",
         {{plain("![picture](https://x.example/p.png)")}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filled(c.notes), c.lines) << c.name;
}

TEST(ReleaseNotes, TenThousandLinksInOneLineAllFill)
{
    constexpr int kLinks = 10000;
    QString notes = "Fixes: ";
    QList<Shown> expected{plain("Fixes: ")};
    for (int index = 0; index < kLinks; ++index) {
        // Every third one can't be opened and reads as text.
        const bool opens = index % 3 != 0;
        const QString address = opens ? QString("https://example.com/%1").arg(index) : QString("ftp://f/%1").arg(index);
        const QString text = QString("n%1").arg(index);
        notes += QString("[%1](%2)").arg(text, address);
        append(expected, opens ? linked(text, address) : plain(text));
    }
    EXPECT_EQ(filled(notes), QList<QList<Shown>>{expected});
}

TEST(ReleaseNotes, FillingAgainReplacesTheNotes)
{
    QTextDocument document;
    ReleaseNotes::fill(document, "[old](https://old.example)\nsecond", QGuiApplication::palette());
    ReleaseNotes::fill(document, "new", QGuiApplication::palette());
    EXPECT_EQ(shownLines(document), QList<QList<Shown>>{{plain("new")}});
}
