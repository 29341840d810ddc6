#pragma once
// Our own editor of an MPEG-4 file's metadata: lists the items of moov/udta and its iTunes
// list, and writes a copy of the file holding exactly a given list of items, the media
// copied unchanged and its chunk offsets moved with it. Stateless; any thread.

#include "Foundation/AppError.h"
#include "Recording/MP4MetadataItem.h"

#include <QList>
#include <QString>
#include <optional>

namespace pm {

class MP4Metadata {
public:
    // The file's structure can't be edited (damaged, fragmented, offsets out of range).
    class Failure : public AppError {
    public:
        explicit Failure(QString reason) : m_reason(std::move(reason)) {}
        QString localizedDescription() const override { return m_reason; }

    private:
        QString m_reason;
    };

    // The items in file order (the iTunes list first, then the other user-data children);
    // absent when the file can't be read as MPEG-4.
    static std::optional<QList<MP4MetadataItem>> read(const QString& path);

    // Creates `destination` (which must not exist) as a copy of `source` whose metadata
    // items are exactly `items`, each place's in the given order; the old items' bytes
    // are not carried over. The copy is owner-only: its attributes are the caller's to give.
    // Throws Failure or FileError; a partial destination is left for the caller to remove.
    static void writeCopy(const QString& source, const QString& destination, const QList<MP4MetadataItem>& items);
};

} // namespace pm
