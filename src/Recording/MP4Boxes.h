#pragma once
// Reading and making ISO-BMFF boxes held in memory: headers, children of a container,
// big-endian numbers. Stateless functions over byte arrays; any thread.

#include <QByteArray>
#include <QList>
#include <optional>

namespace pm::MP4Boxes {

struct Box {
    QByteArray type;       // four bytes
    qint64 offset = 0;     // where its header starts
    qint64 size = 0;       // header included
    qint64 headerSize = 8;

    qint64 payloadOffset() const { return offset + headerSize; }
    qint64 end() const { return offset + size; }
};

// The boxes that fill [from, to) of `bytes`; absent when a header runs past `to` or a
// box has size 0 ("to the end").
std::optional<QList<Box>> children(const QByteArray& bytes, qint64 from, qint64 to);
// The header at `offset` of a stream whose remaining length is `available`: a size of 0
// means "to the end". Absent when malformed.
std::optional<Box> header(const QByteArray& bytes, qint64 offset, qint64 available);

QByteArray payload(const QByteArray& bytes, const Box& box);
QByteArray make(const QByteArray& type, const QByteArray& payload);
// A full box: version 0, flags 0, then the payload.
QByteArray makeFull(const QByteArray& type, const QByteArray& payload);

quint32 u32(const QByteArray& bytes, qint64 offset);
quint64 u64(const QByteArray& bytes, qint64 offset);
void putU32(QByteArray& bytes, qint64 offset, quint32 value);
void putU64(QByteArray& bytes, qint64 offset, quint64 value);
QByteArray be32(quint32 value);

} // namespace pm::MP4Boxes
