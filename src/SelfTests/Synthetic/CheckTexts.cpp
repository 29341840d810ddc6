#include "SelfTests/Synthetic/CheckTexts.h"

#include "Foundation/DoubleText.h"

namespace pm::CheckTexts {

QString list(const QStringList& texts)
{
    QStringList quotedTexts;
    for (const QString& text : texts)
        quotedTexts.append(quoted(text));
    return QLatin1Char('[') + quotedTexts.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString quoted(const QString& text)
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

QString optional(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("nil"));
}

QString numbers(const QList<double>& values)
{
    QStringList texts;
    for (const double value : values)
        texts.append(DoubleText::text(value));
    return QLatin1Char('[') + texts.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString segments(const QList<Transcript::Segment>& segments)
{
    QStringList texts;
    for (const Transcript::Segment& segment : segments) {
        const QString start = segment.start ? DoubleText::text(*segment.start) : QStringLiteral("nil");
        const QString speaker = segment.speaker ? quoted(*segment.speaker) : QStringLiteral("nil");
        texts.append(QStringLiteral("{%1, %2, %3}").arg(start, speaker, quoted(segment.text)));
    }
    return QLatin1Char('[') + texts.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString attendees(const QList<CalendarEvent::Attendee>& attendees)
{
    QStringList items;
    for (const CalendarEvent::Attendee& attendee : attendees) {
        QString item = quoted(attendee.name);
        if (attendee.email)
            item += QStringLiteral(" <") + *attendee.email + QLatin1Char('>');
        items.append(item);
    }
    return QLatin1Char('[') + items.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString attendees(const std::optional<QList<CalendarEvent::Attendee>>& list)
{
    return list ? attendees(*list) : QStringLiteral("nil");
}

} // namespace pm::CheckTexts
