/*
 * Walks the bytes once from front to back and gathers the visible text. read() keeps a stack of
 * groups, pushed at "{" and popped at "}", so that skipping and the fallback length end with the
 * group that set them. A backslash goes to control(), which hands a symbol to symbol() and a word
 * with its optional number to apply(). Text from these and from plain bytes ends in appendText(),
 * where the fallback count and the skipped flag decide whether it is kept.
 */
#include "Foundation/RTFReader.h"

#include <QList>
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace pm::RTFReader {
namespace {

// Windows-1252 at 0x80-0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QChar fromWindows1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kWindows1252[byte - 0x80]);
    return QChar(byte);
}

// Of a field, "fldinst" is listed but "fldrslt" is not, so a link loses its target and keeps its
// visible label.
bool isSkippedDestination(const QByteArray& word)
{
    static const QList<QByteArray> destinations = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "fldinst", "header", "footer", "headerl", "headerr",
        "footerl", "footerr", "listtable", "listoverridetable", "rsidtbl", "generator", "themedata",
        "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "object", "nonshppict", "filetbl",
        "revtbl", "footnote", "bkmkstart", "bkmkend", "author", "operator", "title", "subject", "keywords"};
    return destinations.contains(word);
}

// Empty for a word that stands for no text; apply() then ignores the word.
QString wordText(const QByteArray& word)
{
    static const QList<std::pair<QByteArray, QString>> words = {
        {"par", QStringLiteral("\n")},       {"line", QStringLiteral("\n")},      {"sect", QStringLiteral("\n")},
        {"page", QStringLiteral("\n")},      {"row", QStringLiteral("\n")},       {"tab", QStringLiteral("\t")},
        {"cell", QStringLiteral("\t")},      {"emdash", QStringLiteral("\u2014")}, {"endash", QStringLiteral("\u2013")},
        {"bullet", QStringLiteral("\u2022")}, {"lquote", QStringLiteral("\u2018")}, {"rquote", QStringLiteral("\u2019")},
        {"ldblquote", QStringLiteral("\u201C")}, {"rdblquote", QStringLiteral("\u201D")},
        {"emspace", QStringLiteral("\u2003")}, {"enspace", QStringLiteral("\u2002")}};
    for (const auto& [name, text] : words) {
        if (name == word)
            return text;
    }
    return {};
}

// The state a "}" undoes. A nested group starts with a copy of its parent's, so everything inside
// a skipped group is skipped too.
struct Group {
    bool skipped = false;
    int fallbackLength = 1;
};

class Reader {
public:
    explicit Reader(const QByteArray& rtf) : m_in(rtf) {}

    QString read()
    {
        while (m_at < m_in.size()) {
            const char c = m_in.at(m_at++);
            if (c == '{') {
                m_groups.append(m_groups.last());
            } else if (c == '}') {
                // The outermost entry stays even when closing braces outnumber the opening ones,
                // because group() needs a last element.
                if (m_groups.size() > 1)
                    m_groups.removeLast();
                m_toSkip = 0;
            } else if (c == '\\') {
                control();
            } else if (c != '\r' && c != '\n') {
                // Bare line breaks in the source are layout, not text, so they do not count as
                // fallback characters either.
                append(fromWindows1252(uchar(c)));
            }
        }
        return m_out;
    }

private:
    Group& group() { return m_groups.last(); }

    void append(QChar c) { appendText(QString(c)); }

    void appendText(const QString& text)
    {
        // Each call uses up one fallback character, whether it came from a plain byte, a "\'hh" or
        // a word with text.
        if (m_toSkip > 0) {
            --m_toSkip;
            return;
        }
        if (!group().skipped)
            m_out += text;
    }

    void control()
    {
        if (m_at >= m_in.size())
            return;
        const char c = m_in.at(m_at);
        if (!std::isalpha(uchar(c))) {
            ++m_at;
            symbol(c);
            return;
        }
        QByteArray word;
        while (m_at < m_in.size() && std::isalpha(uchar(m_in.at(m_at))) && word.size() < 32)
            word += m_in.at(m_at++);
        std::optional<qint64> parameter = number();
        // One space ends the word and belongs to it; a second one is text, so "\b  x" gives " x".
        if (m_at < m_in.size() && m_in.at(m_at) == ' ')
            ++m_at;
        apply(word, parameter);
    }

    std::optional<qint64> number()
    {
        const qsizetype start = m_at;
        bool negative = false;
        if (m_at < m_in.size() && m_in.at(m_at) == '-') {
            negative = true;
            ++m_at;
        }
        qint64 value = 0;
        int digits = 0;
        while (m_at < m_in.size() && std::isdigit(uchar(m_in.at(m_at)))) {
            // Digits past the tenth are consumed but not added, which keeps the value below 10^10
            // and free of overflow.
            if (digits < 10)
                value = value * 10 + (m_in.at(m_at) - '0');
            ++digits;
            ++m_at;
        }
        if (digits == 0) {
            // A "-" without digits is no parameter; going back leaves it to be read as text.
            m_at = start;
            return std::nullopt;
        }
        return negative ? -value : value;
    }

    void symbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            append(QLatin1Char(c));
            break;
        case '~':
            append(QChar(0x00A0));
            break;
        case '_':
            append(QChar(0x2011));
            break;
        case '*':
            group().skipped = true;
            break;
        case '\n':
        case '\r':
            // Of a CR LF pair only the CR arrives here and read() drops the LF, so the pair gives
            // one line feed.
            append(QLatin1Char('\n'));
            break;
        case '\'':
            hexByte();
            break;
        default:
            break;
        }
    }

    void hexByte()
    {
        const QByteArray hex = m_in.mid(m_at, 2);
        bool ok = false;
        const int byte = hex.size() == 2 ? hex.toInt(&ok, 16) : 0;
        // Nothing is consumed when the conversion fails; the characters after the quote are then
        // read as ordinary input.
        if (!ok)
            return;
        m_at += 2;
        append(fromWindows1252(uchar(byte)));
    }

    void apply(const QByteArray& word, std::optional<qint64> parameter)
    {
        if (word == "u" && parameter) {
            qint64 unit = *parameter;
            if (unit < 0)
                unit += 65536;
            if (unit >= 0 && unit <= 0xFFFF) {
                appendText(QString(QChar(char16_t(unit))));
                m_toSkip = group().fallbackLength;
            }
            return;
        }
        if (word == "uc" && parameter) {
            // The clamp keeps a damaged number from swallowing long stretches of text; 0 means
            // that no fallback follows.
            group().fallbackLength = int(std::clamp<qint64>(*parameter, 0, 16));
            return;
        }
        if (isSkippedDestination(word)) {
            group().skipped = true;
            return;
        }
        const QString text = wordText(word);
        if (!text.isEmpty())
            appendText(text);
    }

    // Held by reference, so the bytes must outlive the reader.
    const QByteArray& m_in;
    qsizetype m_at = 0;
    QList<Group> m_groups{Group{}};
    QString m_out;
    // Fallback characters still to drop after a "\uN".
    int m_toSkip = 0;
};

} // namespace

QString plainText(const QByteArray& rtf)
{
    return Reader(rtf).read();
}

} // namespace pm::RTFReader
