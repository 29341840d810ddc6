/*
 * Builds date texts by editing the locale's own format strings, so that order and separators stay
 * the locale's. To drop the weekday or shorten the month, a format is cut into fields and
 * literals, changed, and joined again; the year is taken out with regular expressions instead.
 * QLocale then fills in the finished format.
 */
#include "Foundation/DateStyles.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace pm::DateStyles {

namespace {

// A field ("dddd", "MMMM") or the literal text between two fields, quotes included.
struct Piece {
    QString text;
    bool isField;
    bool isWeekday;
};

// Joined in order, the pieces give back the format exactly, which lets callers edit one and keep
// the rest. "dddd, d MMMM yyyy" is cut into "dddd", ", ", "d", " ", "MMMM", " " and "yyyy".
QList<Piece> pieces(const QString& format)
{
    QList<Piece> found;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype j = i + 1;
        if (c == QLatin1Char('\'')) {
            while (j < format.size() && format.at(j) != QLatin1Char('\''))
                ++j;
            // Takes in the closing quote; the minimum keeps a quote left open from running past
            // the end.
            j = std::min(j + 1, format.size());
        } else if (c.isLetter()) {
            while (j < format.size() && format.at(j) == c)
                ++j;
        } else {
            while (j < format.size() && !format.at(j).isLetter() && format.at(j) != QLatin1Char('\''))
                ++j;
        }
        const QString text = format.mid(i, j - i);
        const bool isField = c.isLetter();
        // One or two d's are the day of the month, three or more the weekday's name.
        const bool isWeekday = c == QLatin1Char('d') && text.size() >= 3;
        // Neighbouring literals become one piece, so a quoted word goes together with the spaces
        // around it: "d 'de' MMMM" has a single separator, " 'de' ". removeWeekday relies on this
        // when it takes just one piece beside the field.
        if (!isField && !found.isEmpty() && !found.last().isField)
            found.last().text += text;
        else
            found.append({text, isField, isWeekday});
        i = j;
    }
    return found;
}

// Takes out the first weekday field with the separator that joins it to the rest.
void removeWeekday(QList<Piece>& pieces)
{
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!pieces.at(i).isWeekday)
            continue;
        // A leading weekday goes with the separator after it, a later one with the separator
        // before it: "yyyy MMMM d, dddd" becomes "yyyy MMMM d". Otherwise a comma or space would
        // be left dangling at that end.
        if (i + 1 < pieces.size() && !pieces.at(i + 1).isField && i == 0)
            pieces.remove(i, 2);
        else if (i > 0 && !pieces.at(i - 1).isField)
            pieces.remove(i - 1, 2);
        else
            pieces.remove(i);
        return;
    }
}

} // namespace

QString longDateFormat(const QLocale& locale)
{
    QList<Piece> found = pieces(locale.dateFormat(QLocale::LongFormat));
    removeWeekday(found);
    QString result;
    for (const Piece& piece : found)
        result += piece.text;
    return result;
}

QString abbreviatedDate(const QDateTime& date, const QLocale& locale)
{
    QList<Piece> found = pieces(longDateFormat(locale));
    for (Piece& piece : found) {
        // Only the full month name is shortened; a format with a numeric month stays as it is.
        if (piece.isField && piece.text == QLatin1String("MMMM"))
            piece.text = QStringLiteral("MMM");
    }
    QString format;
    for (const Piece& piece : found)
        format += piece.text;
    return locale.toString(date, format);
}

QString abbreviatedDateShortTime(const QDateTime& date, const QLocale& locale)
{
    return abbreviatedDate(date, locale) + QLatin1Char(' ') + locale.toString(date, locale.timeFormat(QLocale::ShortFormat));
}

QString longDateShortTime(const QDateTime& date, const QLocale& locale)
{
    return locale.toString(date, longDateFormat(locale) + QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat));
}

QString longFormatWithoutYear(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::LongFormat);
    // The year with the separators and the quoted word ("de") that lead to it and the quoted
    // abbreviation ("г.") that follows it; or, when the year comes first, with everything up to
    // the next field ("年", ". ").
    static const QRegularExpression trailing(QStringLiteral(R"((?:[\s,.]*'[^']*')?[\s,.]*y+(?:\s*'[^']*'\.?)?)"));
    // Stops at the next day, month or year field or at a quote, so the first remaining field is
    // kept.
    static const QRegularExpression leading(QStringLiteral(R"(^y+[^dMy']*)"));
    QString shortened = format;
    // The year-first form must be tried first. In "yyyy年M月d日" it removes "yyyy年", where the other
    // pattern would leave the "年" behind. "dddd, d 'de' MMMM 'de' yyyy" doesn't start with a year,
    // so the other pattern takes " 'de' yyyy" off its end.
    if (leading.match(shortened).hasMatch())
        shortened.remove(leading);
    else
        shortened.remove(trailing);
    return shortened.trimmed();
}

QString weekdayMonthDay(const QDate& date, bool withYear, const QLocale& locale)
{
    return locale.toString(date, withYear ? locale.dateFormat(QLocale::LongFormat) : longFormatWithoutYear(locale));
}

} // namespace pm::DateStyles
