/*
 * Interprets a metadata box on demand and builds new ones. The place decides how a box is read: an
 * iTunes item wraps its value in a "data" child, while a user-data child is the value itself.
 * Nothing is cached, so each query parses the box again, and a malformed one gives an empty or
 * absent result instead of an exception.
 */
#include "Recording/MP4MetadataItem.h"

#include "Recording/MP4Boxes.h"

namespace pm {

namespace {

constexpr quint32 kUTF8Type = 1;

struct DataAtom {
    quint32 type = 0;
    QByteArray value;
};

std::optional<QList<MP4Boxes::Box>> itemChildren(const QByteArray& box)
{
    const std::optional<MP4Boxes::Box> item = MP4Boxes::header(box, 0, box.size());
    if (!item)
        return std::nullopt;
    return MP4Boxes::children(box, item->payloadOffset(), item->end());
}

// A "data" payload starts with 4 bytes of type and 4 of locale, then the value: a box of 21 bytes
// holds 21 - 8 - 8 = 5. A child too short for both fields is skipped, and a later one may serve.
std::optional<DataAtom> firstData(const QByteArray& box)
{
    const auto children = itemChildren(box);
    if (!children)
        return std::nullopt;
    for (const MP4Boxes::Box& child : *children) {
        if (child.type != "data" || child.size - child.headerSize < 8)
            continue;
        // The type is the low 24 bits; the top byte is masked off so that it can't disturb the
        // comparison with kUTF8Type.
        return DataAtom{MP4Boxes::u32(box, child.payloadOffset()) & 0xFFFFFF,
                        box.mid(child.payloadOffset() + 8, child.size - child.headerSize - 8)};
    }
    return std::nullopt;
}

// The text of a "mean" or "name" child: a full box holding UTF-8.
QString longKeyPart(const QByteArray& box, const QList<MP4Boxes::Box>& children, const char* type)
{
    for (const MP4Boxes::Box& child : children)
        if (child.type == type && child.size - child.headerSize >= 4)
            return QString::fromUtf8(box.mid(child.payloadOffset() + 4, child.size - child.headerSize - 4));
    // A missing part reads as empty, so a long-key item without a "name" still gets an identifier,
    // ending in the dot.
    return {};
}

} // namespace

QString MP4MetadataItem::identifier() const
{
    const std::optional<MP4Boxes::Box> item = MP4Boxes::header(box, 0, box.size());
    if (!item)
        return {};
    // Latin-1 maps each byte to one character, so the key byte 0xA9 becomes "©"; it would not be
    // valid UTF-8 on its own.
    const QString key = QString::fromLatin1(item->type);
    if (place == Place::udta)
        return QStringLiteral("uiso/") + key;
    if (item->type != "----")
        return QStringLiteral("itsk/") + key;
    const auto children = itemChildren(box);
    if (!children)
        return {};
    return QStringLiteral("itlk/") + longKeyPart(box, *children, "mean") + QLatin1Char('.')
        + longKeyPart(box, *children, "name");
}

std::optional<QString> MP4MetadataItem::stringValue() const
{
    // A user-data child carries no type marker that would tell text from other bytes.
    if (place == Place::udta)
        return std::nullopt;
    const std::optional<DataAtom> data = firstData(box);
    if (!data || data->type != kUTF8Type)
        return std::nullopt;
    return QString::fromUtf8(data->value);
}

std::optional<QByteArray> MP4MetadataItem::dataValue() const
{
    if (place == Place::ilst) {
        // The type isn't checked here, so a text item gives its UTF-8 bytes.
        const std::optional<DataAtom> data = firstData(box);
        return data ? std::optional(data->value) : std::nullopt;
    }
    const std::optional<MP4Boxes::Box> item = MP4Boxes::header(box, 0, box.size());
    return item ? std::optional(MP4Boxes::payload(box, *item)) : std::nullopt;
}

MP4MetadataItem MP4MetadataItem::text(const QByteArray& key, const QString& value)
{
    // Type 1 (UTF-8), locale 0.
    const QByteArray data = MP4Boxes::make("data", MP4Boxes::be32(kUTF8Type) + MP4Boxes::be32(0) + value.toUtf8());
    // A value of 5 bytes gives a "data" box of 21 and an item of 29.
    return {Place::ilst, MP4Boxes::make(key, data)};
}

MP4MetadataItem MP4MetadataItem::raw(const QByteArray& key, const QByteArray& bytes)
{
    return {Place::udta, MP4Boxes::make(key, bytes)};
}

} // namespace pm
