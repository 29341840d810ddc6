// An MPEG-4 file's bytes: its metadata items and recording tags read without failing; a
// copy written with a given list of items reads back exactly that list, its other top-level
// boxes (the media) byte for byte the same and every chunk offset still pointing at the
// same bytes; tags written to it read back.

#include "Foundation/AppError.h"
#include "FuzzCheck.h"
#include "Recording/MP4Boxes.h"
#include "Recording/MP4Metadata.h"
#include "Recording/RecordingTags.h"
#include "ScratchFolder.h"

#include <QFile>
#include <algorithm>
#include <cstdint>

namespace {

using pm::MP4MetadataItem;
using pm::fuzz::check;
using pm::fuzz::contents;
namespace MP4Boxes = pm::MP4Boxes;

// Deletes what an earlier input left under the name, so each check starts without that file.
// checkTags() depends on this, because QFile::copy() refuses to overwrite an existing file. A
// second call with the same name for one input would delete the file just made.
QString scratchFile(const char* name)
{
    const QString path = pm::fuzz::scratchFolder() + QLatin1Char('/') + QLatin1String(name);
    QFile::remove(path);
    return path;
}

// Sorts the items as reading a copy lists them: those in ilst first, then those in udta, with the
// given order kept inside each place. Items A (ilst), B (udta), C (ilst) come out as A, C, B.
// checkCopy() compares whole lists, so without this a mixed list would differ in order alone. An
// item in a place not named in the loop would be dropped.
QList<MP4MetadataItem> inPlaceOrder(const QList<MP4MetadataItem>& items)
{
    QList<MP4MetadataItem> ordered;
    for (const MP4MetadataItem::Place place : {MP4MetadataItem::Place::ilst, MP4MetadataItem::Place::udta}) {
        for (const MP4MetadataItem& item : items)
            if (item.place == place)
                ordered.append(item);
    }
    return ordered;
}

// What a copy holds: the old items but those the recording tags replace, and new ones.
QList<MP4MetadataItem> itemsToWrite(const QList<MP4MetadataItem>& old)
{
    QList<MP4MetadataItem> items;
    for (const MP4MetadataItem& item : old)
        if (!pm::RecordingTags::replaced().contains(item.identifier()))
            items.append(item);
    // Two items are added whatever the input held, one raw and one text, so a file without items
    // still has both forms written and read back.
    items.append(MP4MetadataItem::raw("PMrl", "recording"));
    // The hex escape stops at "n", which is no hex digit. A name going on with a letter from a to
    // f would be swallowed into the escape.
    items.append(MP4MetadataItem::text("\xA9nam", QStringLiteral("Weekly sync")));
    return items;
}

struct TopLevel {
    QByteArrayList media;  // every top-level box but the movie box
    // The whole box with its header, as chunkOffsets() parses it again from offset 0. It stays
    // empty when the file has no movie box, and the last one is kept when there are several.
    QByteArray moov;
};

// Walks the file box by box, each starting where the one before ended. checkCopy() also uses it on
// the source, whose boxes must be whole too, so it is called only after writeCopy() has accepted
// that file.
TopLevel topLevel(const QByteArray& file)
{
    TopLevel result;
    for (qint64 at = 0; at < file.size();) {
        const std::optional<MP4Boxes::Box> box = MP4Boxes::header(file, at, file.size() - at);
        check(box.has_value(), "a written copy is made of whole boxes");
        if (box->type == "moov")
            result.moov = file.mid(box->offset, box->size);
        else
            result.media.append(file.mid(box->offset, box->size));
        at = box->end();
    }
    return result;
}

// How many bytes of its top-level box follow the offset.
qint64 bytesLeftInBox(const QByteArray& file, quint64 offset)
{
    for (qint64 at = 0; at < file.size();) {
        const std::optional<MP4Boxes::Box> box = MP4Boxes::header(file, at, file.size() - at);
        if (!box)
            return 0;
        // Boxes follow each other from 0, so the first one ending beyond the offset is the one
        // that holds it. With boxes at 0 to 32 and 32 to 132, offset 120 ends up in the second and
        // leaves 12 bytes. An offset past the last box gives 0.
        if (offset < quint64(box->end()))
            return box->end() - qint64(offset);
        at = box->end();
    }
    return 0;
}

// The chunk offsets of every track, in file order.
void collectOffsets(const QByteArray& moov, const MP4Boxes::Box& box, QList<quint64>& offsets)
{
    // The way down from the movie box to the tables of chunk offsets; a box of another type is not
    // entered, so tables inside it are not collected.
    static const QByteArrayList kContainers = {"moov", "trak", "mdia", "minf", "stbl"};
    const auto children = MP4Boxes::children(moov, box.payloadOffset(), box.end());
    if (!children)
        return;
    for (const MP4Boxes::Box& child : *children) {
        if (kContainers.contains(child.type)) {
            collectOffsets(moov, child, offsets);
        } else if (child.type == "stco" || child.type == "co64") {
            const bool wide = child.type == "co64";
            // The payload begins with four bytes of version and flags and four bytes of count, so
            // the entries start 8 bytes in.
            const qint64 entries = child.payloadOffset() + 8;
            const quint32 count = MP4Boxes::u32(moov, child.payloadOffset() + 4);
            for (quint32 i = 0; i < count; ++i) {
                // The index is widened before it is multiplied: as a 32-bit product, entry 2^30 of
                // an "stco" table would wrap round to 0. Entry 2 lies 8 bytes into the entries of
                // "stco" and 16 into those of "co64".
                const qint64 at = entries + qint64(i) * (wide ? 8 : 4);
                offsets.append(wide ? MP4Boxes::u64(moov, at) : MP4Boxes::u32(moov, at));
            }
        }
    }
}

QList<quint64> chunkOffsets(const QByteArray& moov)
{
    QList<quint64> offsets;
    if (const auto box = MP4Boxes::header(moov, 0, moov.size()))
        collectOffsets(moov, *box, offsets);
    return offsets;
}

void checkCopy(const QString& source, const QList<MP4MetadataItem>& old)
{
    const QList<MP4MetadataItem> items = itemsToWrite(old);
    const QString copy = scratchFile("copy.m4a");
    try {
        pm::MP4Metadata::writeCopy(source, copy, items);
    } catch (const pm::AppError&) {
        return;  // a file whose structure can't be edited is refused, not damaged
    }
    const std::optional<QList<MP4MetadataItem>> reread = pm::MP4Metadata::read(copy);
    check(reread.has_value(), "a written copy reads as MPEG-4");
    check(*reread == inPlaceOrder(items), "a written copy holds exactly the items given");

    const QByteArray before = contents(source);
    const QByteArray after = contents(copy);
    const TopLevel from = topLevel(before);
    const TopLevel to = topLevel(after);
    check(from.media == to.media, "a written copy keeps the media byte for byte");
    // Offsets are positions in the whole file, not in the movie box, so they are looked up in the
    // full bytes of each file below.
    const QList<quint64> oldOffsets = chunkOffsets(from.moov);
    const QList<quint64> newOffsets = chunkOffsets(to.moov);
    check(oldOffsets.size() == newOffsets.size(), "a written copy keeps every chunk offset");
    for (qsizetype i = 0; i < oldOffsets.size(); ++i) {
        // The numbers may differ while the bytes may not: if 40 bytes are added ahead of the
        // media, offset 1000 becomes 1040. At most 16 bytes are compared, and none past the end of
        // the box, since the box after it may be the movie box, which is rewritten. An offset
        // outside the file gives length 0, and two empty pieces match.
        const qsizetype length = std::min<qint64>(16, bytesLeftInBox(before, oldOffsets[i]));
        check(before.mid(qsizetype(oldOffsets[i]), length) == after.mid(qsizetype(newOffsets[i]), length),
              "a moved chunk offset points at the same bytes");
    }
}

void checkTags(const QString& source)
{
    // The tags are written into a copy, so the source keeps the bytes of the input.
    const QString path = scratchFile("tags.m4a");
    check(QFile::copy(source, path), "a scratch copy is made");
    const pm::RecordingIdentity identity{QUuid(QStringLiteral("6F1C2B7E-0A53-4E4B-9C55-3C7B1B2D9E10")),
                                         pm::RecordingIdentity::Role::recording()};
    const QString name = QStringLiteral("2026-03-04 10.30 Weekly sync");
    const QList<pm::RecordingTags::Attendee> attendees{{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com")}};
    try {
        pm::RecordingTags::write(identity, name, path, std::nullopt, attendees);
    } catch (const pm::AppError&) {
        return;
    }
    const std::optional<pm::RecordingTags::Reading> reading = pm::RecordingTags::read(path);
    check(reading.has_value(), "written tags read back");
    // The title comes back without the date and time that lead the name: "2026-03-04 10.30 Weekly
    // sync" reads as "Weekly sync".
    check(*reading == pm::RecordingTags::Reading{identity, QStringLiteral("Weekly sync")},
          "written tags read back as written");
    check(pm::RecordingTags::readAttendees(path) == attendees, "written attendees read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = scratchFile("source.m4a");
    pm::fuzz::writeFile(source, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    const std::optional<QList<MP4MetadataItem>> items = pm::MP4Metadata::read(source);
    // The tag readers run before the items are looked at, so they also meet bytes that are no
    // MPEG-4 file. Their results are dropped: what counts is that they return, as an exception
    // here is caught nowhere and ends the run.
    pm::RecordingTags::read(source);
    pm::RecordingTags::readAttendees(source);
    pm::RecordingTags::readActivity(source);
    if (!items)
        return 0;
    // The accessors are called only to see that they cope with any payload the reader let through.
    for (const MP4MetadataItem& item : *items) {
        item.identifier();
        item.stringValue();
        item.dataValue();
    }
    checkCopy(source, *items);
    checkTags(source);
    return 0;
}
