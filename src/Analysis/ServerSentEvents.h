#pragma once
// Reads the body of a streamed answer in the server-sent-events format: bytes in, in
// pieces cut anywhere (inside a character, between CR and LF); out, the data of every
// event completed. Owns the incomplete last line and the open event's data lines.
// A plain value used by one stream reader on the thread that receives the body.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

class ServerSentEvents {
public:
    // The data of every event the piece completed, in stream order. Only the piece's own
    // bytes are searched for line feeds, so a body costs time in proportion to its size.
    QStringList read(QByteArrayView piece);

    // Once, after the body's last piece: the line left without a line feed is read, then
    // the open event is closed as a blank line would. At most one event.
    QStringList finish();

private:
    // The data of the event the line completed, if it completed one.
    std::optional<QString> take(QByteArrayView line);

    QByteArray m_buffer;  // never holds a line feed between calls
    QStringList m_data;
};

} // namespace pm
