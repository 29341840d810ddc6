#include "SelfTests/Localization/LocalizedLiterals.h"

#include "SelfTests/Localization/FormatSpecifiers.h"

#include <QRegularExpression>
#include <algorithm>

namespace pm::LocalizedLiterals {

namespace {

// Group 1: the source is the first argument; group 2: the second (after a context); group 3:
// a widget's text, shown as written.
const QRegularExpression& openings()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z0-9_])(?:(tr|QT_TR_NOOP)|(QCoreApplication::translate|QT_TRANSLATE_NOOP)"
                       "|(setText|setToolTip|setWindowTitle|setPlaceholderText|setAccessibleName|setStatusTip"
                       "|setWhatsThis|setTitle|addAction|addMenu|QLabel|QPushButton|QCheckBox|QGroupBox))\\("));
    return pattern;
}

const QStringList& literalWrappers()
{
    static const QStringList wrappers{QStringLiteral("QStringLiteral("), QStringLiteral("QLatin1String(")};
    return wrappers;
}

bool isComment(const QString& text, qsizetype at)
{
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1;
    return QStringView(text).mid(lineStart, at - lineStart).trimmed().startsWith(QLatin1String("//"));
}

qsizetype skipSpace(const QString& text, qsizetype at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

int hexValue(QChar c)
{
    const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
    return digit;
}

void appendScalar(QByteArray& bytes, char32_t scalar)
{
    if (scalar >= 0x110000 || (scalar >= 0xD800 && scalar <= 0xDFFF))
        return;
    bytes += QString::fromUcs4(&scalar, 1).toUtf8();
}

// An escape after its backslash at `at`: appended to raw as written and to value resolved;
// the position after it.
qsizetype readEscape(const QString& text, qsizetype at, QString& raw, QByteArray& value)
{
    const QChar c = text.at(at);
    qsizetype end = at + 1;
    static const QString kNamed = QStringLiteral("ntrabfv");
    static const QByteArray kNamedValues("\n\t\r\a\b\f\v");
    if (const qsizetype named = kNamed.indexOf(c); named >= 0) {
        value += kNamedValues.at(named);
    } else if (c == QLatin1Char('x')) {
        unsigned byte = 0;
        while (end < text.size() && hexValue(text.at(end)) >= 0)
            byte = (byte * 16 + unsigned(hexValue(text.at(end++)))) & 0xFF;
        value += char(byte);
    } else if (c == QLatin1Char('u') || c == QLatin1Char('U')) {
        const qsizetype digits = c == QLatin1Char('u') ? 4 : 8;
        char32_t scalar = 0;
        while (end < text.size() && end - at <= digits && hexValue(text.at(end)) >= 0)
            scalar = scalar * 16 + char32_t(hexValue(text.at(end++)));
        if (end - at == digits + 1)
            appendScalar(value, scalar);
    } else if (c >= QLatin1Char('0') && c <= QLatin1Char('7')) {
        unsigned byte = unsigned(c.unicode() - '0');
        while (end < text.size() && end - at < 3 && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('7'))
            byte = byte * 8 + unsigned(text.at(end++).unicode() - '0');
        value += char(byte & 0xFF);
    } else {
        value += QString(c).toUtf8();
    }
    raw += QLatin1Char('\\') + text.mid(at, end - at);
    return end;
}

// The literal whose opening quote is just before `at`; the position after its closing quote,
// or -1 when the line or the text ends first.
qsizetype readLiteral(const QString& text, qsizetype at, QString& raw, QByteArray& value)
{
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('"'))
            return at + 1;
        if (c == QLatin1Char('\n'))
            return -1;
        if (c != QLatin1Char('\\')) {
            raw += c;
            value += QString(c).toUtf8();
            ++at;
            continue;
        }
        // A backslash left before a line break after splicing escapes nothing: the line ends.
        if (at + 1 >= text.size() || text.at(at + 1) == QLatin1Char('\n'))
            return -1;
        at = readEscape(text, at + 1, raw, value);
    }
    return -1;
}

// The position after the first comma outside parentheses and literals, or -1 when the call
// ends first.
qsizetype afterFirstArgument(const QString& text, qsizetype at)
{
    int depth = 0;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('"')) {
            QString raw;
            QByteArray value;
            at = readLiteral(text, at + 1, raw, value);
            if (at < 0)
                return -1;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth < 0)
                return -1;
        } else if (c == QLatin1Char(',') && depth == 0) {
            return at + 1;
        }
        ++at;
    }
    return -1;
}

// The literal at `at` (after spaces) with the literals right after it joined; none when no
// plain literal stands there or it never closes.
std::optional<std::pair<QString, QByteArray>> literalAt(const QString& text, qsizetype at)
{
    at = skipSpace(text, at);
    if (at >= text.size() || text.at(at) != QLatin1Char('"'))
        return std::nullopt;
    QString raw;
    QByteArray value;
    while (at < text.size() && text.at(at) == QLatin1Char('"')) {
        at = readLiteral(text, at + 1, raw, value);
        if (at < 0)
            return std::nullopt;
        at = skipSpace(text, at);
    }
    return std::pair{raw, value};
}

// The text with every backslash before a line break removed along with the break, as a
// compiler joins such lines before it reads any token; `joins` holds where each break was.
struct Spliced {
    QString text;
    QList<qsizetype> joins;  // ascending positions in `text`
};

Spliced splice(const QString& source)
{
    Spliced spliced;
    spliced.text.reserve(source.size());
    for (qsizetype at = 0; at < source.size(); ++at) {
        if (source.at(at) == QLatin1Char('\\') && at + 1 < source.size() && source.at(at + 1) == QLatin1Char('\n')) {
            spliced.joins.append(spliced.text.size());
            ++at;
            continue;
        }
        spliced.text += source.at(at);
    }
    return spliced;
}

// The line breaks that joins took out before `at`.
int joinedBefore(const Spliced& spliced, qsizetype at)
{
    return int(std::upper_bound(spliced.joins.cbegin(), spliced.joins.cend(), at) - spliced.joins.cbegin());
}

} // namespace

bool Literal::hasLetter() const
{
    return std::any_of(shape.cbegin(), shape.cend(), [](QChar c) { return c.isLetter(); });
}

QList<Literal> find(const QString& source)
{
    const Spliced spliced = splice(source);
    const QString& text = spliced.text;
    QList<Literal> found;
    int line = 1;
    qsizetype counted = 0;
    QRegularExpressionMatchIterator matches = openings().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype start = match.capturedStart();
        if (isComment(text, start))
            continue;
        line += int(QStringView(text).mid(counted, start - counted).count(QLatin1Char('\n')));
        counted = start;
        qsizetype at = match.capturedEnd();
        const bool isShown = match.capturedLength(3) > 0;
        if (match.capturedLength(2) > 0) {
            at = afterFirstArgument(text, at);
            if (at < 0)
                continue;
        }
        if (isShown) {
            at = skipSpace(text, at);
            for (const QString& wrapper : literalWrappers()) {
                if (QStringView(text).mid(at).startsWith(wrapper))
                    at += wrapper.size();
            }
        }
        const auto literal = literalAt(text, at);
        if (!literal)
            continue;
        found.append({line + joinedBefore(spliced, start), literal->first, FormatSpecifiers::shape(QString::fromUtf8(literal->second)), !isShown});
    }
    return found;
}

} // namespace pm::LocalizedLiterals
