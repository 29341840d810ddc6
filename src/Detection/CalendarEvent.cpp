/*
 * Converts a calendar service's entry into the application's own event. The optional texts are
 * joined for link search, and each participant passes through cleaning, address extraction and the
 * removal of duplicates. Since emailIn() lower-cases addresses, they can be compared directly from
 * there on.
 */
#include "Detection/CalendarEvent.h"

#include "Platform/Calendar/CalendarEntry.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace pm {

namespace {

const QString kMailtoScheme = QStringLiteral("mailto");
constexpr qsizetype kMailtoPrefixLength = 7;  // "mailto:"

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoding that fails on a broken escape or bytes that aren't UTF-8.
std::optional<QString> removingPercentEncoding(const QString& text)
{
    const QByteArray encoded = text.toUtf8();
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            bytes.append(encoded[i]);
            continue;
        }
        // Both digits must be there: a text ending in "%4" fails here instead of reading past the
        // end.
        if (i + 2 >= encoded.size())
            return std::nullopt;
        const int high = hexValue(encoded[i + 1]);
        const int low = hexValue(encoded[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Bytes are collected first and decoded together, because one character may span several
        // escapes: "%C3" gives 12 * 16 + 3 = 195 and "%A9" gives 169, and only the pair makes "é".
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

QString schemeOf(const QString& url)
{
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    return colon > 0 ? url.left(colon) : QString();
}

std::optional<CalendarEvent::Attendee> attendee(const CalendarEntry::Participant& participant)
{
    CalendarEvent::Attendee attendee{CalendarEvent::Attendee::cleaned(participant.name),
                                     CalendarEvent::Attendee::emailIn(participant.address)};
    if (!attendee.email && attendee.name.isEmpty())
        return std::nullopt;
    return attendee;
}

QList<CalendarEvent::Attendee> attendeesOf(const QList<CalendarEntry::Participant>& participants)
{
    QList<CalendarEvent::Attendee> kept;
    QSet<QString> seen;
    for (const CalendarEntry::Participant& participant : participants) {
        const std::optional<CalendarEvent::Attendee> made = attendee(participant);
        if (!made)
            continue;
        // Someone listed once with an address and once by name alone has two different keys and
        // stays twice.
        const QString key = made->email.value_or(made->name.toLower());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(*made);
    }
    return kept;
}

} // namespace

CalendarEvent CalendarEvent::from(const CalendarEntry& entry)
{
    QStringList texts;
    for (const std::optional<QString>& text : {entry.url, entry.location, entry.notes}) {
        if (text)
            texts.append(*text);
    }
    // The values go in by position, so their order must follow the member order of CalendarEvent.
    return {entry.title,        entry.start,           entry.end, entry.isAllDay, entry.isDeclined,
            entry.hasAttendees, texts.join(QLatin1Char('\n')), attendeesOf(entry.participants)};
}

QString CalendarEvent::Attendee::cleaned(const QString& name)
{
    QString text = name;
    for (QChar& c : text) {
        // A space rather than nothing, so that "Ann<Lee>" becomes "Ann Lee" and not "AnnLee".
        if (c == QChar(0x00B7) || c == QLatin1Char('<') || c == QLatin1Char('>'))
            c = QLatin1Char(' ');
    }
    // simplified() splits at the same Unicode white space and line breaks.
    return text.simplified();
}

std::optional<QString> CalendarEvent::Attendee::emailIn(const QString& url)
{
    if (schemeOf(url).toLower() != kMailtoScheme)
        return std::nullopt;
    const std::optional<QString> decoded = removingPercentEncoding(url.mid(kMailtoPrefixLength));
    QString candidate;
    if (decoded)
        candidate = decoded->section(QLatin1Char('?'), 0, 0).trimmed().toLower();
    if (!candidate.contains(QLatin1Char('@')))
        return std::nullopt;
    return candidate;
}

size_t qHash(const CalendarEvent::Attendee& attendee, size_t seed)
{
    // Hashing has_value() as well tells a missing address from an empty one, as the comparison
    // does.
    return qHashMulti(seed, attendee.name, attendee.email.value_or(QString()), attendee.email.has_value());
}

} // namespace pm
