#pragma once
// One metadata item of an MPEG-4 file as its own box, kept byte for byte: an iTunes item
// of moov/udta/meta/ilst or a direct child of moov/udta, with its identifier and values.
// A plain value; any thread.

#include <QByteArray>
#include <QString>
#include <optional>

namespace pm {

struct MP4MetadataItem {
    enum class Place { ilst, udta };

    Place place = Place::ilst;
    QByteArray box;   // the whole box, header included

    // "itsk/©nam" for an iTunes item with a four-character key, "itlk/<mean>.<name>" for a
    // long-key ("----") item, "uiso/PMid" for a user-data child. Empty when unreadable.
    QString identifier() const;
    // The first "data" value of an iTunes item, when marked as UTF-8 text.
    std::optional<QString> stringValue() const;
    // The first "data" value of an iTunes item; the whole payload of a user-data child.
    std::optional<QByteArray> dataValue() const;

    // An iTunes text item, key four bytes ("\xA9nam").
    static MP4MetadataItem text(const QByteArray& key, const QString& value);
    // A user-data child holding exactly `bytes`.
    static MP4MetadataItem raw(const QByteArray& key, const QByteArray& bytes);

    bool operator==(const MP4MetadataItem&) const = default;
};

} // namespace pm
