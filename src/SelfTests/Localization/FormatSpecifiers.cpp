/*
 * Splits a text into plain runs and placeholders in pieces(), the one scanner that the rest builds
 * on. parse() keeps just the placeholders and shape() blanks them out. mismatch() parses both
 * texts, indexes English's arguments by number, and checks the translation against them in two
 * passes: first for arguments that are unknown or of another type, then for those left out.
 */
#include "SelfTests/Localization/FormatSpecifiers.h"

#include <QMap>
#include <QSet>

namespace pm::FormatSpecifiers {

namespace {

constexpr int kLargestPosition = 99;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The placeholder that starts at the "%" at `at`, and its length; none when it is text.
std::optional<std::pair<Specifier, qsizetype>> placeholder(const QString& text, qsizetype at)
{
    qsizetype next = at + 1;
    QString type;
    if (next < text.size() && text.at(next) == QLatin1Char('L')) {
        type = QStringLiteral("L");
        ++next;
    }
    // A lone "%" or "%L" at the end of the text is no placeholder.
    if (next >= text.size())
        return std::nullopt;
    if (text.at(next) == QLatin1Char('n'))
        return std::pair{Specifier{0, type + QLatin1Char('n')}, next + 1 - at};
    // A leading zero rules out an argument, so "%0" and "%01" both stay text.
    if (!isDigit(text.at(next)) || text.at(next) == QLatin1Char('0'))
        return std::nullopt;
    qsizetype end = next + 1;
    // At most two digits belong to the number: "%123" is argument 12 followed by the text "3".
    if (end < text.size() && isDigit(text.at(end)))
        ++end;
    const int position = text.mid(next, end - next).toInt();
    if (position > kLargestPosition)
        return std::nullopt;
    // The length counts from the "%": "%L12" gives position 12, type "L" and length 4.
    return std::pair{Specifier{position, type}, end - at};
}

QMap<int, Specifier> arguments(const QList<Specifier>& specifiers)
{
    QMap<int, Specifier> byPosition;
    for (const Specifier& each : specifiers) {
        // The first use of a number sets its type: for "%1 %L1" the entry of argument 1 is the
        // plain "%1". Counts are left out, since their position 0 is no argument number.
        if (!each.isCount() && !byPosition.contains(each.position))
            byPosition.insert(each.position, each);
    }
    return byPosition;
}

} // namespace

QString Specifier::written() const
{
    return QLatin1Char('%') + type + (isCount() ? QString() : QString::number(position));
}

QList<Piece> pieces(const QString& text)
{
    QList<Piece> result;
    QString pending;
    qsizetype index = 0;
    while (index < text.size()) {
        if (text.at(index) == QLatin1Char('%')) {
            // "100% of %1" becomes the text "100% of " and argument 1: the first "%" is followed
            // by a space, so it joins the pending text.
            if (const auto found = placeholder(text, index)) {
                // Adjacent placeholders, as in "%1%2", get no empty text piece between them.
                if (!pending.isEmpty())
                    result.append({pending, std::nullopt});
                pending.clear();
                result.append({{}, found->first});
                index += found->second;
                continue;
            }
        }
        pending += text.at(index);
        ++index;
    }
    if (!pending.isEmpty())
        result.append({pending, std::nullopt});
    return result;
}

QList<Specifier> parse(const QString& text)
{
    QList<Specifier> result;
    for (const Piece& piece : pieces(text)) {
        if (piece.specifier)
            result.append(*piece.specifier);
    }
    return result;
}

QString shape(const QString& text)
{
    QString result;
    // "%1 of %2" and "%L2 of %1" both become U+0000, " of ", U+0000. The marker keeps a
    // placeholder's place, so "a%1b" and "ab" still differ.
    for (const Piece& piece : pieces(text))
        result += piece.specifier ? QString(QChar(0)) : piece.text;
    return result;
}

std::optional<QString> mismatch(const QString& english, const QString& translation)
{
    const QMap<int, Specifier> englishArguments = arguments(parse(english));
    QSet<int> used;
    for (const Specifier& each : parse(translation)) {
        if (each.isCount())
            continue;
        // Each use in the translation is checked, in its own order. Against English "%1", the
        // translation "%1 %L1" fails at its second use, while "%1 %1" agrees, as an argument may
        // be repeated.
        const auto found = englishArguments.constFind(each.position);
        // Built by joining: the placeholders shown would be read by QString::arg.
        if (found == englishArguments.cend())
            return QStringLiteral("uses argument ") + QString::number(each.position) + QStringLiteral(", and English has ")
                + QString::number(englishArguments.size());
        if (found->type != each.type)
            return QStringLiteral("has ") + each.written() + QStringLiteral(" where English has ") + found->written()
                + QStringLiteral(" (argument ") + QString::number(each.position) + QLatin1Char(')');
        used.insert(each.position);
    }
    // Reached only when everything the translation uses fits. The map is sorted by number, so the
    // lowest missing argument is named: English "%1 %2 %3" against "%3" reports 1.
    for (const Specifier& each : englishArguments) {
        if (!used.contains(each.position))
            return QStringLiteral("leaves out English's argument ") + QString::number(each.position) + QStringLiteral(", ")
                + each.written();
    }
    return std::nullopt;
}

} // namespace pm::FormatSpecifiers
