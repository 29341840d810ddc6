/*
 * Lists the metadata boxes of an MPEG-4 file and writes a copy with a different set of them. Both
 * paths first scan the top-level boxes and load the movie box into memory. For a copy, the movie
 * box is rebuilt around the new items, the new start of each top-level box is worked out from its
 * size, and the chunk offsets in it are moved to match. Only then is the destination created and
 * filled, in the source's box order.
 */
#include "Recording/MP4Metadata.h"

#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"
#include "Recording/MP4Boxes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

using MP4Boxes::Box;

// Takes the reason from errno, so it has to be called right after the failed call, before anything
// else can change errno.
[[noreturn]] void fail(FileError::Operation operation, const QString& path)
{
    throw FileError(operation, path, errno);
}

// Returns exactly `length` bytes or throws. pread may deliver less than asked, hence the loop, and
// it leaves the descriptor's own position alone.
QByteArray readAt(int fd, const QString& path, qint64 offset, qint64 length)
{
    QByteArray bytes(length, '\0');
    for (qint64 done = 0; done < length;) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(FileError::Operation::read, path);
        if (got == 0)
            throw MP4Metadata::Failure(QStringLiteral("the file ends inside a box."));
        done += got;
    }
    return bytes;
}

struct SourceFile {
    QList<Box> top;      // top-level boxes, offsets in the file
    QByteArray moov;     // the movie box's bytes
    // Stays -1 until the movie box is found; readStructure() throws rather than return it so.
    qsizetype moovIndex = -1;
};

SourceFile readStructure(int fd, const QString& path)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        fail(FileError::Operation::read, path);
    SourceFile source;
    const qint64 size = status.st_size;
    for (qint64 at = 0; at < size;) {
        // 16 bytes cover the longest header. Near the end of the file fewer are read, and header()
        // refuses a rest shorter than 8.
        const QByteArray head = readAt(fd, path, at, std::min<qint64>(16, size - at));
        std::optional<Box> box = MP4Boxes::header(head, 0, size - at);
        if (!box)
            throw MP4Metadata::Failure(QStringLiteral("the file isn't a valid MPEG-4 file."));
        // The header was parsed at offset 0 of its own small buffer. The file position has to be
        // set before end() is used for the next step.
        box->offset = at;
        if (box->type == "moof")
            throw MP4Metadata::Failure(QStringLiteral("fragmented MPEG-4 files can't be tagged."));
        if (box->type == "moov") {
            if (source.moovIndex >= 0)
                throw MP4Metadata::Failure(QStringLiteral("the file has two movie boxes."));
            source.moovIndex = source.top.size();
        }
        source.top.append(*box);
        at = box->end();
    }
    if (source.moovIndex < 0)
        throw MP4Metadata::Failure(QStringLiteral("the file has no movie box."));
    const Box& moov = source.top[source.moovIndex];
    // The bytes include the movie box's header, so offsets of boxes found in them count from the
    // start of that box, not of the file.
    source.moov = readAt(fd, path, moov.offset, moov.size);
    return source;
}

const Box* find(const QList<Box>& boxes, const char* type)
{
    for (const Box& box : boxes)
        if (box.type == type)
            return &box;
    return nullptr;
}

// `skip` passes over bytes between the header and the first child: 4 for "meta", whose version and
// flags come first.
QList<Box> childrenOrFail(const QByteArray& bytes, const Box& box, qint64 skip = 0)
{
    const auto children = MP4Boxes::children(bytes, box.payloadOffset() + skip, box.end());
    if (!children)
        throw MP4Metadata::Failure(QStringLiteral("a metadata box of the file is damaged."));
    return *children;
}

QList<MP4MetadataItem> itemsOf(const QByteArray& moovBytes)
{
    // readStructure() has already accepted this header, so a box is present here.
    const Box moov = *MP4Boxes::header(moovBytes, 0, moovBytes.size());
    // find() points into the list it is given: each list is named so that it outlives the pointer.
    const QList<Box> moovChildren = childrenOrFail(moovBytes, moov);
    const Box* udta = find(moovChildren, "udta");
    if (!udta)
        return {};
    QList<MP4MetadataItem> listItems;
    QList<MP4MetadataItem> dataItems;
    for (const Box& child : childrenOrFail(moovBytes, *udta)) {
        if (child.type != "meta") {
            dataItems.append({MP4MetadataItem::Place::udta, moovBytes.mid(child.offset, child.size)});
            continue;
        }
        const QList<Box> metaChildren = childrenOrFail(moovBytes, child, 4);
        const Box* ilst = find(metaChildren, "ilst");
        if (!ilst)
            continue;
        for (const Box& item : childrenOrFail(moovBytes, *ilst))
            listItems.append({MP4MetadataItem::Place::ilst, moovBytes.mid(item.offset, item.size)});
    }
    // The iTunes items come first even where the "meta" box follows other children of the user
    // data.
    return listItems + dataItems;
}

QByteArray joined(const QList<MP4MetadataItem>& items, MP4MetadataItem::Place place)
{
    QByteArray bytes;
    for (const MP4MetadataItem& item : items)
        if (item.place == place)
            bytes += item.box;
    return bytes;
}

// Keeps an existing box's version, flags and other children, and puts the new list where the first
// "ilst" stood. Further lists are dropped, and without any the new one goes last. `ilst` is a
// complete box, header included.
QByteArray newMeta(const QByteArray& moovBytes, const Box* meta, const QByteArray& ilst)
{
    if (!meta) {
        // The handler iTunes-style readers look for: "mdir", made by "appl".
        const QByteArray hdlr = MP4Boxes::makeFull("hdlr", QByteArray(4, '\0') + "mdirappl" + QByteArray(9, '\0'));
        return MP4Boxes::makeFull("meta", hdlr + ilst);
    }
    QByteArray payload;
    bool placed = false;
    for (const Box& child : childrenOrFail(moovBytes, *meta, 4)) {
        const bool isList = child.type == "ilst";
        if (isList && placed)
            continue;
        payload += isList ? ilst : moovBytes.mid(child.offset, child.size);
        placed = placed || isList;
    }
    if (!placed)
        payload += ilst;
    return MP4Boxes::make("meta", moovBytes.mid(meta->payloadOffset(), 4) + payload);
}

// Only the "meta" child is taken from the old box. The other children come back through `items`,
// so one that the caller left out of the list disappears from the copy.
QByteArray newUdta(const QByteArray& moovBytes, const Box* udta, const QList<MP4MetadataItem>& items)
{
    const QByteArray ilst = MP4Boxes::make("ilst", joined(items, MP4MetadataItem::Place::ilst));
    QByteArray payload;
    bool placed = false;
    if (udta) {
        for (const Box& child : childrenOrFail(moovBytes, *udta)) {
            if (child.type != "meta" || placed)
                continue;   // other children are items: the list says which stay
            payload += newMeta(moovBytes, &child, ilst);
            placed = true;
        }
    }
    if (!placed)
        payload += newMeta(moovBytes, nullptr, ilst);
    return MP4Boxes::make("udta", payload + joined(items, MP4MetadataItem::Place::udta));
}

QByteArray rebuiltMoov(const QByteArray& moovBytes, const QList<MP4MetadataItem>& items)
{
    const Box moov = *MP4Boxes::header(moovBytes, 0, moovBytes.size());
    const QList<Box> children = childrenOrFail(moovBytes, moov);
    // "mvex" announces movie fragments, which may be missing from the top level of a file that was
    // cut short.
    if (find(children, "mvex"))
        throw MP4Metadata::Failure(QStringLiteral("fragmented MPEG-4 files can't be tagged."));
    const Box* udta = find(children, "udta");
    QByteArray payload;
    for (const Box& child : children) {
        // The first "udta" is rebuilt in its place and any further one is dropped. Comparing
        // offsets tells them apart, as the type is the same.
        if (child.type == "udta")
            payload += child.offset == udta->offset ? newUdta(moovBytes, udta, items) : QByteArray();
        else
            payload += moovBytes.mid(child.offset, child.size);
    }
    if (!udta)
        payload += newUdta(moovBytes, nullptr, items);
    return MP4Boxes::make("moov", payload);
}

// Where an old file offset lands in the copy: the same place within the same top-level box.
class OffsetMap {
public:
    // Keeps references to both lists, so they have to outlive the map.
    OffsetMap(const QList<Box>& top, const QList<qint64>& newStarts) : m_top(top), m_newStarts(newStarts) {}

    // Example: a 32-byte box, a movie box of 1000 and the media box at 1032. If the movie box
    // grows to 1200, the media box starts at 1232, and old offset 1040 becomes 1232 + 8 = 1240.
    // Offsets into the movie box are refused, because its contents are rebuilt and have no
    // matching place.
    quint64 map(quint64 old) const
    {
        for (qsizetype i = 0; i < m_top.size(); ++i) {
            const Box& box = m_top[i];
            if (qint64(old) >= box.offset && qint64(old) < box.end() && box.type != "moov")
                return quint64(m_newStarts[i] + (qint64(old) - box.offset));
        }
        throw MP4Metadata::Failure(QStringLiteral("a chunk offset points outside the media."));
    }

private:
    const QList<Box>& m_top;
    const QList<qint64>& m_newStarts;
};

// Rewrites the entries in place and at their old width. The movie box must keep its size here,
// since the new starts were computed from it.
void patchOffsetTable(QByteArray& moov, const Box& table, const OffsetMap& map)
{
    const bool wide = table.type == "co64";
    const qint64 entries = table.payloadOffset() + 8;
    // Version, flags and count come first; a shorter table would be read past its end.
    if (entries > table.end())
        throw MP4Metadata::Failure(QStringLiteral("a chunk offset table is damaged."));
    const quint32 count = MP4Boxes::u32(moov, table.payloadOffset() + 4);
    // The sum is done in 64 bits, so a huge count can't wrap around. For a "stco" at offset 0 with
    // 3 entries, they begin at 16 and end at 16 + 3 * 4 = 28, which the box has to reach.
    if (entries + qint64(count) * (wide ? 8 : 4) > table.end())
        throw MP4Metadata::Failure(QStringLiteral("a chunk offset table is damaged."));
    for (quint32 i = 0; i < count; ++i) {
        const qint64 at = entries + qint64(i) * (wide ? 8 : 4);
        if (wide) {
            MP4Boxes::putU64(moov, at, map.map(MP4Boxes::u64(moov, at)));
            continue;
        }
        const quint64 moved = map.map(MP4Boxes::u32(moov, at));
        // A "stco" entry has 32 bits. Widening the table to "co64" would change the movie box's
        // size and with it the offsets being written.
        if (moved > 0xFFFFFFFFu)
            throw MP4Metadata::Failure(QStringLiteral("the media would move beyond 4 GB."));
        MP4Boxes::putU32(moov, at, quint32(moved));
    }
}

// Descends only through the containers that lead to the chunk offset tables. Other boxes are left
// unparsed, as their payload need not consist of boxes.
void patchOffsets(QByteArray& moov, const Box& box, const OffsetMap& map)
{
    static const QList<QByteArray> kContainers = {"moov", "trak", "mdia", "minf", "stbl"};
    for (const Box& child : childrenOrFail(moov, box)) {
        if (child.type == "stco" || child.type == "co64")
            patchOffsetTable(moov, child, map);
        else if (kContainers.contains(child.type))
            patchOffsets(moov, child, map);
    }
}

void writeAll(const FileDescriptor& fd, const QString& path, const QByteArray& bytes)
{
    if (!fd.writeAll(bytes))
        fail(FileError::Operation::write, path);
}

// In the kernel where it can (a reflink or a server-side copy), else through a buffer.
void copyRange(const FileDescriptor& from, const QString& source, qint64 offset, qint64 length,
               const FileDescriptor& to, const QString& destination)
{
    // The kernel reads at `in` and advances it. The null output offset makes it write at the
    // destination's own position, so the copy continues where the previous box ended.
    loff_t in = offset;
    while (length > 0) {
        const ssize_t copied = ::copy_file_range(from.get(), &in, to.get(), nullptr, size_t(length), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        // These errors mean that the kernel can't copy between these two files. The buffer loop
        // goes on from `in` with the remaining length, so bytes already copied aren't written
        // twice.
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
            constexpr qint64 kBuffer = 1 << 20;
            // The last step may take `length` below zero, which ends the loop: 2.5 MiB goes over
            // as 1, 1 and 0.5 MiB.
            for (; length > 0; in += kBuffer, length -= kBuffer)
                writeAll(to, destination, readAt(from.get(), source, in, std::min(kBuffer, length)));
            return;
        }
        if (copied < 0)
            fail(FileError::Operation::write, destination);
        // Zero means that the source has ended early; without this check the loop would never
        // finish.
        if (copied == 0)
            throw MP4Metadata::Failure(QStringLiteral("the file ends inside a box."));
        length -= copied;
    }
}

} // namespace

std::optional<QList<MP4MetadataItem>> MP4Metadata::read(const QString& path)
{
    try {
        const FileDescriptor fd = FileDescriptor::openRegularFile(path);
        // A valid file without user data gives an empty list, not an absent one.
        return itemsOf(readStructure(fd.get(), path).moov);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

void MP4Metadata::writeCopy(const QString& source, const QString& destination, const QList<MP4MetadataItem>& items)
{
    const FileDescriptor in = FileDescriptor::openRegularFile(source);
    const SourceFile file = readStructure(in.get(), source);
    // Comes before the layout below, which needs the size of the new movie box.
    QByteArray moov = rebuiltMoov(file.moov, items);

    QList<qint64> newStarts;
    qint64 at = 0;
    for (qsizetype i = 0; i < file.top.size(); ++i) {
        newStarts.append(at);
        at += i == file.moovIndex ? moov.size() : file.top[i].size;
    }
    // Done before the destination is created, so a damaged offset table throws without leaving a
    // file behind.
    patchOffsets(moov, *MP4Boxes::header(moov, 0, moov.size()), OffsetMap(file.top, newStarts));

    // Owner-only: the caller gives the finished copy the attributes it is to have.
    std::optional<FileDescriptor> out = FileDescriptor::open(destination, O_WRONLY | O_CREAT | O_EXCL, 0600);
    // O_EXCL makes this fail when the destination already exists, so no existing file is
    // overwritten.
    if (!out)
        fail(FileError::Operation::write, destination);
    // The order has to match the one used for `newStarts`, or the patched offsets would point
    // elsewhere.
    for (qsizetype i = 0; i < file.top.size(); ++i) {
        if (i == file.moovIndex)
            writeAll(*out, destination, moov);
        else
            copyRange(in, source, file.top[i].offset, file.top[i].size, *out, destination);
    }
    // Some write errors are first reported by fsync or close, so the copy counts as complete only
    // when both succeed.
    if (::fsync(out->get()) != 0 || !out->close())
        fail(FileError::Operation::write, destination);
}

} // namespace pm
