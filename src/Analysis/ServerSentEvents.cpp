/*
 * Cuts the arriving bytes into lines and collects the values of "data" fields until a blank line
 * completes an event. read() and finish() both hand their lines to take(); between calls the
 * buffer keeps the unfinished line and m_data the unfinished event.
 */
#include "Analysis/ServerSentEvents.h"

namespace pm {

namespace {

constexpr QByteArrayView kDataField{"data"};

} // namespace

QStringList ServerSentEvents::read(QByteArrayView piece)
{
    QStringList events;
    qsizetype lineStart = 0;
    // Taken before the append: what the buffer already holds has no line feed, so the search can
    // start at the new bytes.
    qsizetype searchFrom = m_buffer.size();
    m_buffer.append(piece);
    for (;;) {
        const qsizetype lineEnd = m_buffer.indexOf('\n', searchFrom);
        if (lineEnd < 0)
            break;
        QByteArrayView line(m_buffer.constData() + lineStart, lineEnd - lineStart);
        if (line.endsWith('\r'))
            line.chop(1);
        if (std::optional<QString> event = take(line))
            events.append(std::move(*event));
        lineStart = lineEnd + 1;
        searchFrom = lineStart;
    }
    // Removed once, after the loop, because the lines handed to take() are views into this buffer.
    m_buffer.remove(0, lineStart);
    return events;
}

QStringList ServerSentEvents::finish()
{
    if (!m_buffer.isEmpty()) {
        // The result can be ignored, since a line that isn't empty never completes an event.
        take(m_buffer);
        m_buffer.clear();
    }
    if (std::optional<QString> event = take({}))
        return {std::move(*event)};
    return {};
}

// The field name and value are split on the bytes: ':' and ' ' never occur inside a
// multi-byte character, so decoding the value alone reads it as decoding the line would.
std::optional<QString> ServerSentEvents::take(QByteArrayView line)
{
    if (line.isEmpty()) {
        if (m_data.isEmpty())
            return std::nullopt;
        // The lines "data: a" and "data: b" followed by a blank line give the single event "a\nb".
        QString event = m_data.size() == 1 ? m_data.first() : m_data.join(QLatin1Char('\n'));
        m_data.clear();
        return event;
    }
    if (line.startsWith(':'))
        return std::nullopt;
    const qsizetype colon = line.indexOf(':');
    const QByteArrayView name = colon < 0 ? line : line.first(colon);
    if (name != kDataField)
        return std::nullopt;
    QByteArrayView value = colon < 0 ? QByteArrayView() : line.sliced(colon + 1);
    // Only one space belongs to the separator: "data:  x" with two spaces keeps the second.
    if (value.startsWith(' '))
        value = value.sliced(1);
    m_data.append(QString::fromUtf8(value));
    return std::nullopt;
}

} // namespace pm
