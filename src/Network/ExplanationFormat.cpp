/*
 * Fills the number ahead of the texts, so that a "%lld" inside a text stays as it is.
 */
#include "Network/ExplanationFormat.h"

namespace pm::ExplanationFormat {

QString filled(QString format, const QStringList& texts, std::optional<qint64> number)
{
    if (number) {
        const qsizetype at = format.indexOf(QLatin1String("%lld"));
        if (at >= 0)
            format.replace(at, 4, QString::number(*number));
    }
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = format.indexOf(QLatin1String("%@"), from);
        if (at < 0)
            break;
        format.replace(at, 2, text);
        // Searching on behind the inserted text keeps its own "%@" literal: "%@-%@" with "a%@" and
        // "b" gives "a%@-b".
        from = at + text.size();
    }
    return format;
}

} // namespace pm::ExplanationFormat
