/*
 * Builds a session file as one growing byte array and writes it out in one go. The constructor
 * puts down the signature and version; each later call packs its arguments into a payload and
 * hands it to record(), which frames and appends it. Records land in call order, and nothing
 * checks that ids or indexes agree, so a check can compose odd sequences too.
 */
#include "Support/SNSSWriter.h"

#include <QFile>
#include <QtEndian>

namespace pm::test {

namespace {

// The argument's type alone sets the width on disk, which is why callers cast: qint32(0) adds four
// bytes, quint16 two.
template <typename Integer>
void append(QByteArray& bytes, Integer value)
{
    char little[sizeof(Integer)];
    qToLittleEndian(value, little);
    bytes.append(little, qsizetype(sizeof(Integer)));
}

void padToFour(QByteArray& bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
}

QByteArray pair(qint32 first, qint32 second)
{
    QByteArray payload;
    append(payload, first);
    append(payload, second);
    return payload;
}

// A closed tab or window: its id, then the time it closed (aligned to 8).
QByteArray closed(qint32 id)
{
    QByteArray payload;
    append(payload, id);
    append(payload, qint32(0));
    append(payload, qint64(13'350'000'000'000'000));
    return payload;
}

} // namespace

SNSSWriter::SNSSWriter(qint32 version) : m_bytes("SNSS")
{
    append(m_bytes, version);
}

SNSSWriter& SNSSWriter::setTabWindow(qint32 window, qint32 tab)
{
    return record(0, pair(window, tab));
}

SNSSWriter& SNSSWriter::setTabIndexInWindow(qint32 tab, qint32 index)
{
    return record(2, pair(tab, index));
}

SNSSWriter& SNSSWriter::updateTabNavigation(qint32 tab, qint32 index, const QByteArray& url, const QString& title,
                                            qsizetype stateBytes)
{
    // Padding counts from the pickle's start, so the size prefix goes in front only after the
    // pickle is complete. A 5-byte address gets 3 zero bytes after it.
    QByteArray pickle = pair(tab, index);
    append(pickle, qint32(url.size()));
    pickle.append(url);
    padToFour(pickle);
    // The title's length counts UTF-16 units, not bytes: "abc" writes 3, then 6 bytes and 2 of
    // padding.
    append(pickle, qint32(title.size()));
    pickle.append(reinterpret_cast<const char*>(title.utf16()), title.size() * 2);
    padToFour(pickle);
    append(pickle, qint32(stateBytes));
    pickle.append(QByteArray(stateBytes, 'x'));
    padToFour(pickle);
    QByteArray payload;
    append(payload, quint32(pickle.size()));
    return record(6, payload + pickle);
}

SNSSWriter& SNSSWriter::setSelectedNavigationIndex(qint32 tab, qint32 index)
{
    return record(7, pair(tab, index));
}

SNSSWriter& SNSSWriter::tabClosed(qint32 tab)
{
    return record(16, closed(tab));
}

SNSSWriter& SNSSWriter::windowClosed(qint32 window)
{
    return record(17, closed(window));
}

SNSSWriter& SNSSWriter::record(quint8 command, const QByteArray& payload)
{
    // The size field has 16 bits, so a payload may hold 65534 bytes at most. A pair's 8 bytes give
    // size 9 and 11 bytes in the file.
    append(m_bytes, quint16(payload.size() + 1));
    m_bytes.append(char(command));
    m_bytes.append(payload);
    return *this;
}

bool SNSSWriter::writeTo(const QString& path) const
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(m_bytes) == m_bytes.size();
}

} // namespace pm::test
