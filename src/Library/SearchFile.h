#pragma once
// A transcript file opened for the recordings search: its size and any stretch of its bytes,
// each read straight into a buffer the reading thread keeps for its next read, so that several
// threads read pieces of one file at once. Opening reads the first stretch already: most
// transcripts end within it, and then neither their size nor their kind needs asking. Owns the
// descriptor, or the bytes it was made of. Any thread reads; the buffers are each thread's own,
// as is the folder a thread keeps open for the next file it opens there.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <variant>

#include "Platform/FileDescriptor.h"

namespace pm {

class SearchFile {
public:
    // Absent when the file `name` (in the file system's bytes) in `folder` (a path that ends in
    // a separator; empty: the current folder) can't be opened and read as a regular file. The
    // listing found one there: a link put in its place is followed only once it leads to one.
    // The folder is looked up once while the calling thread keeps it (release): a path from the
    // root costs the system a step for each of its folders at every file.
    static std::optional<SearchFile> open(QStringView folder, const char* name);
    // A file already in memory.
    explicit SearchFile(QByteArray bytes);

    // The size found at opening: of what the first read found, when that was the whole file.
    qint64 size() const { return m_size; }

    // Up to `length` bytes from `offset`, fewer at the end; absent when reading fails. The
    // bytes are good until the same thread reads again.
    std::optional<QByteArrayView> read(qint64 offset, qint64 length) const;
    // Everything, up to the end as it is now: a file that grew since it was opened is read whole.
    std::optional<QByteArrayView> readAll() const;

    // Lets go of the calling thread's folder, and of its buffer once a large read made it large.
    static void release();

private:
    SearchFile(FileDescriptor fd, qint64 size);
    // Into the calling thread's buffer, after the `kept` bytes from `offset` it holds already.
    std::optional<QByteArrayView> readFile(qint64 offset, qint64 length, bool toTheEnd, qsizetype kept = 0) const;
    // How many bytes from the start the calling thread's buffer still holds from the opening's read.
    qsizetype heldFromOpening() const;

    std::variant<FileDescriptor, QByteArray> m_source;
    qint64 m_size = 0;
    // The opening's read: its number and its size (0, 0: none).
    quint64 m_openedRead = 0;
    qsizetype m_opened = 0;
    bool m_openedWhole = false;
};

} // namespace pm
