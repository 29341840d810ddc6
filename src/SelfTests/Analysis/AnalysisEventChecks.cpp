/*
 * Feeds a fixed byte stream to the server-sent events reader piece by piece and compares the
 * events it gives back with the expected list. The events of each read are collected in order, and
 * finish comes last because it hands out what the stream's end left open.
 */
#include "SelfTests/Analysis/AnalysisEventChecks.h"

#include "Analysis/ServerSentEvents.h"
#include "Foundation/JSONWriter.h"

#include <QJsonArray>

namespace pm {

namespace {

// Comments, CR LF and LF line ends, a data field of two lines, an id field and the end marker.
const QByteArray kMixedEvents = QStringLiteral(": OPENROUTER PROCESSING\r\n"
                                               "\r\n"
                                               "data: {\"a\":\"caf\u00e9\"}\r\n"
                                               "\r\n"
                                               ": another comment\n"
                                               "\n"
                                               "data: first line\n"
                                               "data:second line\n"
                                               "id: 7\n"
                                               "\n"
                                               "data: [DONE]\n"
                                               "\n")
                                    .toUtf8();

// As JSON, a line break inside an event shows as \n, so a failure's detail tells one event of two
// lines from two events.
QString eventList(const QStringList& events)
{
    return QString::fromUtf8(JSONWriter::write(QJsonArray::fromStringList(events)));
}

} // namespace

void AnalysisEventChecks::checkServerSentEvents()
{
    title(QStringLiteral("Server-sent events, as they arrive"));

    ServerSentEvents reader;
    QStringList events;
    // One reader takes all the pieces, since it has to keep an unfinished line from one read to
    // the next.
    for (const QByteArray& piece : pieces(kMixedEvents, 3))
        events += reader.read(piece);
    events += reader.finish();
    const QStringList expected{QStringLiteral("{\"a\":\"caf\u00e9\"}"), QStringLiteral("first line\nsecond line"),
                               QStringLiteral("[DONE]")};
    check(events == expected,
          QStringLiteral("comments left out, data lines joined, other fields ignored, CRLF too, whatever the pieces cut"),
          eventList(events));

    ServerSentEvents unclosed;
    // The order matters: read must give nothing, as no blank line has closed the event, and only
    // then may finish deliver it.
    const bool readAtEnd = unclosed.read(QByteArrayLiteral("data: {\"last\":true}")).isEmpty()
                           && unclosed.finish() == QStringList{QStringLiteral("{\"last\":true}")};
    check(readAtEnd, QStringLiteral("an event the stream didn't close is read at its end"));
}

} // namespace pm
