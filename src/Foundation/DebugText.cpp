/*
 * Escapes, labels and joins values into debug texts. The small writers handle one value each, and
 * the range and tuple forms are put together from them, with digits left to DoubleText and error
 * names to AppError. The tuples quote nothing themselves, so their elements must come already
 * written.
 */
#include "Foundation/DebugText.h"

#include "Foundation/DoubleText.h"

namespace pm::DebugText {

QString quoted(QStringView text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': result += QLatin1String("\\\\"); break;
        case '"': result += QLatin1String("\\\""); break;
        case '\n': result += QLatin1String("\\n"); break;
        case '\r': result += QLatin1String("\\r"); break;
        case '\t': result += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                result += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else
                result += c;
        }
    }
    return result + QLatin1Char('"');
}

QString number(double value)
{
    return DoubleText::text(value);
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString range(const std::pair<double, double>& bounds)
{
    return number(bounds.first) + QLatin1String("...") + number(bounds.second);
}

QString errorCase(const AppError& error)
{
    return error.typeAndCase();
}

QString tuple(const QStringList& elements)
{
    return QLatin1Char('(') + elements.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString tuple(const QList<std::pair<QString, QString>>& labelled)
{
    QStringList elements;
    for (const auto& [label, value] : labelled)
        elements.append(label + QLatin1String(": ") + value);
    return tuple(elements);
}

} // namespace pm::DebugText
