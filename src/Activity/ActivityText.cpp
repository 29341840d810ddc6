/*
 * Turns activity entries into plain text, with the time and column helpers usable on their own.
 * lines() walks the entries in the order given and has appendBlock() add each to one growing
 * string. Column widths come from the names themselves, measured on first use and kept for the
 * life of the process.
 */
#include "Activity/ActivityText.h"

#include <QLocale>
#include <QRegularExpression>

namespace pm::ActivityText {

namespace {

// The C locale keeps digits and separators the same whatever the user's regional settings.
const QLocale& posix()
{
    static const QLocale locale(QLocale::C);
    return locale;
}

template <typename Name, typename Cases>
qsizetype longest(const Cases& cases, Name name)
{
    qsizetype width = 0;
    for (const auto& value : cases)
        width = std::max(width, name(value).size());
    return width;
}

// Line feed, carriage return and the other Unicode line and paragraph separators, one at a time.
const QRegularExpression& lineBreak()
{
    static const QRegularExpression pattern(QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// leftJustified() pads and doesn't cut; the widths are the longest names, so the columns line up.
// Details "a\nb" give two lines, each indented by four spaces.
void appendBlock(QString& text, const ActivityEntry& entry)
{
    const QString separator = QStringLiteral("  ");
    text += dateTime(entry.date) + separator + englishName(entry.level).leftJustified(levelWidth()) + separator
          + englishName(entry.category).leftJustified(categoryWidth()) + separator + entry.message;
    if (!entry.details)
        return;
    for (const QString& piece : entry.details->split(lineBreak()))
        text += QStringLiteral("\n    ") + piece;
}

} // namespace

QString dateTime(const QDateTime& date)
{
    return posix().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString time(const QDateTime& date)
{
    return posix().toString(date.toLocalTime(), QStringLiteral("HH:mm:ss"));
}

qsizetype levelWidth()
{
    static const qsizetype width = longest(allLevels(), [](auto level) { return englishName(level); });
    return width;
}

qsizetype categoryWidth()
{
    static const qsizetype width = longest(allCategories(), [](auto category) { return englishName(category); });
    return width;
}

QString lines(const QList<ActivityEntry>& entries)
{
    QString text;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The line feed goes before each block but the first, so none trails.
        if (i > 0)
            text += QLatin1Char('\n');
        appendBlock(text, entries[i]);
    }
    return text;
}

} // namespace pm::ActivityText
