/*
 * Decodes and builds length-prefixed boxes in byte arrays. header() checks one box against its
 * limits, and children() walks a range by calling it from box end to box end. The number helpers
 * check no bounds, so the caller has to know that the bytes exist.
 */
#include "Recording/MP4Boxes.h"

#include <QtEndian>

namespace pm::MP4Boxes {

quint32 u32(const QByteArray& bytes, qint64 offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

quint64 u64(const QByteArray& bytes, qint64 offset)
{
    return qFromBigEndian<quint64>(bytes.constData() + offset);
}

void putU32(QByteArray& bytes, qint64 offset, quint32 value)
{
    qToBigEndian(value, bytes.data() + offset);
}

void putU64(QByteArray& bytes, qint64 offset, quint64 value)
{
    qToBigEndian(value, bytes.data() + offset);
}

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    putU32(bytes, 0, value);
    return bytes;
}

std::optional<Box> header(const QByteArray& bytes, qint64 offset, qint64 available)
{
    // The two limits differ when only the start of a box is in memory: `available` may count far
    // more bytes than `bytes` holds.
    if (available < 8 || offset + 8 > bytes.size())
        return std::nullopt;
    Box box{bytes.mid(offset + 4, 4), offset, qint64(u32(bytes, offset)), 8};
    // Size 1 announces a 64-bit size after the type, which makes the header 16 bytes long.
    if (box.size == 1) {
        if (available < 16 || offset + 16 > bytes.size())
            return std::nullopt;
        box.size = qint64(u64(bytes, offset + 8));
        box.headerSize = 16;
    } else if (box.size == 0) {
        box.size = available;
    }
    // A box at least as long as its header keeps children() moving forward. The same test rejects
    // a 64-bit size that turns negative as qint64.
    if (box.size < box.headerSize || box.size > available)
        return std::nullopt;
    return box;
}

std::optional<QList<Box>> children(const QByteArray& bytes, qint64 from, qint64 to)
{
    QList<Box> boxes;
    if (from < 0 || to > bytes.size() || from > to)
        return std::nullopt;
    for (qint64 at = from; at < to;) {
        const std::optional<Box> box = header(bytes, at, to - at);
        // "To the end" is only for a file's last top-level box: inside a container it would
        // swallow whatever is later added after it.
        if (!box || u32(bytes, at) == 0)
            return std::nullopt;
        boxes.append(*box);
        at = box->end();
    }
    return boxes;
}

QByteArray payload(const QByteArray& bytes, const Box& box)
{
    return bytes.mid(box.payloadOffset(), box.size - box.headerSize);
}

QByteArray make(const QByteArray& type, const QByteArray& payload)
{
    return be32(quint32(8 + payload.size())) + type + payload;
}

QByteArray makeFull(const QByteArray& type, const QByteArray& payload)
{
    return make(type, QByteArray(4, '\0') + payload);
}

} // namespace pm::MP4Boxes
