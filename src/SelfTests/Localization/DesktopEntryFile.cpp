/*
 * Goes through the bytes line by line, keeping track of whether the current group is the wanted
 * one, and stores each plain key with its value passed through unescaped().
 */
#include "SelfTests/Localization/DesktopEntryFile.h"

#include <QList>

namespace pm::DesktopEntryFile {

namespace {

QString unescaped(QStringView value)
{
    // The two strings are paired by index: "n" at index 1 stands for the line feed at index 1.
    static const QString kEscapes = QStringLiteral("sntr\\");
    static const QString kValues = QStringLiteral(" \n\t\r\\");
    QString text;
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar c = value.at(index);
        // A backslash at the end or before another character gives -1 and stays as text. A doubled
        // backslash is consumed as a pair, so an "n" after it remains a plain "n".
        const qsizetype escape = index + 1 < value.size() && c == QLatin1Char('\\') ? kEscapes.indexOf(value.at(index + 1)) : -1;
        if (escape >= 0) {
            text += kValues.at(escape);
            ++index;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

QMap<QString, QString> read(const QByteArray& bytes)
{
    QMap<QString, QString> texts;
    bool inGroup = false;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every header sets this anew, so the next group's header ends the wanted one.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // An index of 0 means an empty key, -1 no "=" at all.
        if (!inGroup || equals <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(equals).trimmed();
        // A key with a locale, such as "Name[de]".
        if (key.contains(QLatin1Char('[')))
            continue;
        // Split at the first "=", so the value may hold more of them. Trimming comes before
        // unescaping, so a space written as "\s" at either end is kept.
        texts.insert(key, unescaped(QStringView(line).mid(equals + 1).trimmed()));
    }
    return texts;
}

} // namespace pm::DesktopEntryFile
