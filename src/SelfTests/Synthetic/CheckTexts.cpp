/*
 * Formats values as text for failure lines, with absent values written as a bare nil. The list and
 * segment forms build on the same quoting, so line breaks inside a text can't split a failure
 * line.
 */
#include "SelfTests/Synthetic/CheckTexts.h"

#include "Foundation/DebugText.h"
#include "Foundation/DoubleText.h"

namespace pm::CheckTexts {

QString list(const QStringList& texts)
{
    return DebugText::list(texts, quoted);
}

QString quoted(const QString& text)
{
    return DebugText::quoted(text);
}

QString optional(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("nil"));
}

QString numbers(const QList<double>& values)
{
    return DebugText::list(values, DebugText::number);
}

QString segments(const QList<Transcript::Segment>& segments)
{
    QStringList texts;
    for (const Transcript::Segment& segment : segments) {
        // The bare nil marks a missing start or speaker; a speaker really called nil would appear
        // in quotes.
        const QString start = segment.start ? DoubleText::text(*segment.start) : QStringLiteral("nil");
        const QString speaker = segment.speaker ? quoted(*segment.speaker) : QStringLiteral("nil");
        // All three values go into one arg() call, so a "%1" inside a spoken text isn't taken for
        // a placeholder.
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
    // No list at all gives nil, while an empty list gives [].
    return list ? attendees(*list) : QStringLiteral("nil");
}

} // namespace pm::CheckTexts
