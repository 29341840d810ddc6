/*
 * Builds the text of an autostart entry and, separately, reads an entry's text to tell whether it
 * is switched off. text() gets its Exec value from execValue(), which treats the path in layers:
 * percent signs first, then quoting, then the string escapes of escapedValue(). The order matters,
 * since the last layer must also cover the backslashes that quoting added. isEnabled() undoes none
 * of this: it looks at two switch keys and never at Exec.
 */
#include "Settings/AutostartEntry.h"

#include "Core/AppInfo.h"

#include <QStringList>

namespace pm::AutostartEntry {

namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");
// Characters that make the desktop entry format quote an argument.
const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
// Inside quotes these take a backslash.
const QString kQuotedEscapes = QStringLiteral("\"`$\\");

// A string value's own escapes, which apply over the quoting.
QString escapedValue(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

QString execValue(const QString& programPath)
{
    // For example /opt/my app/$x is quoted as "/opt/my app/\$x", and escapedValue() then doubles
    // the backslash, giving "/opt/my app/\\$x".
    QString path = programPath;
    // A literal percent sign is doubled: a single one starts a field code.
    path.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool needsQuotes = false;
    for (const QChar c : path)
        needsQuotes = needsQuotes || kReserved.contains(c);
    // A plain path such as /usr/bin/app stays bare.
    if (!needsQuotes)
        return escapedValue(path);
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (kQuotedEscapes.contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return escapedValue(quoted);
}

QString text(const QString& programPath)
{
    return QStringList{kGroup,
                       QStringLiteral("Type=Application"),
                       QStringLiteral("Name=") + QLatin1String(AppInfo::kName),
                       QStringLiteral("Exec=") + execValue(programPath),
                       QStringLiteral("X-GNOME-Autostart-enabled=true")}
               .join(QLatin1Char('\n'))
        + QLatin1Char('\n');
}

bool isEnabled(const QByteArray& content)
{
    // Lines ahead of the first group header belong to no group and are skipped.
    bool inGroup = false;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // A later header, such as that of an action's group, ends the match, so a Hidden=true
            // below it doesn't count.
            inGroup = line == kGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inGroup || line.startsWith(QLatin1Char('#')) || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
            return false;
        if (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false"))
            return false;
    }
    // Empty content and an entry without either key count as enabled.
    return true;
}

} // namespace pm::AutostartEntry
