#include "Platform/AudioFile/RiffChunks.h"

#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace pm::RiffChunks {

namespace {

constexpr qint64 kHeader = 8;
constexpr qint64 kForm = 12;

struct Chunk {
    QByteArray name;
    qint64 at = 0;
    qint64 claimed = 0;

    qint64 end() const { return at + kHeader + claimed; }
};

bool startsAs(const Reader& read, qint64 size, QByteArrayView form, QByteArrayView type = {})
{
    char header[kForm];
    return size >= kForm && read(0, header, kForm) == kForm && QByteArrayView(header, 4) == form
        && (type.isEmpty() || QByteArrayView(header + 8, 4) == type);
}

// Hands each part's header from `at` on to `visit` while it answers true and a header fits in
// the file.
template <typename Visit>
void walk(const Reader& read, qint64 at, qint64 size, const Visit& visit)
{
    for (int chunks = 0; chunks < kMostChunks && at + kHeader <= size; ++chunks) {
        char header[kHeader];
        if (read(at, header, kHeader) != kHeader)
            break;
        const Chunk chunk{QByteArray(header, 4), at, qFromLittleEndian<quint32>(header + 4)};
        if (!visit(chunk))
            break;
        // Parts are padded to an even length.
        at = chunk.end() + (chunk.claimed & 1);
    }
}

bool printable(char byte)
{
    return byte >= 0x20 && byte < 0x7f;
}

// A part's name is four printable ASCII characters.
bool namesAPart(const QByteArray& name)
{
    return std::all_of(name.begin(), name.end(), printable);
}

// A tag some programs append after the parts without a part around it.
bool isBareTag(const QByteArray& name)
{
    return name.startsWith("ID3") || name.startsWith("TAG");
}

// The bytes of one sample frame, as the "fmt " part gives them; 0 without one.
qint64 blockAlign(const Reader& read, qint64 size)
{
    constexpr qint64 kAlignAt = kHeader + 12;
    qint64 align = 0;
    walk(read, kForm, size, [&](const Chunk& chunk) {
        if (chunk.name != "fmt ")
            return chunk.name != "data";
        char bytes[2];
        if (chunk.claimed >= 14 && read(chunk.at + kAlignAt, bytes, 2) == 2)
            align = qFromLittleEndian<quint16>(bytes);
        return false;
    });
    return align;
}

Reader readerOf(int fd)
{
    return [fd](qint64 offset, char* into, qint64 length) {
        qint64 got = 0;
        while (got < length) {
            const ssize_t read = ::pread(fd, into + got, size_t(length - got), off_t(offset + got));
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                break;
            got += read;
        }
        return got;
    };
}

} // namespace

std::optional<QByteArray> overstated(const Reader& read, qint64 size)
{
    if (!startsAs(read, size, "RIFF"))
        return std::nullopt;
    std::optional<QByteArray> refused;
    // Samples of no stated size run to the end of the file: nothing after them is a part. What
    // has no name of a part is samples read on from a size stated too small, and no reader
    // takes such bytes for a part it keeps.
    walk(read, kForm, size, [&](const Chunk& chunk) {
        if (chunk.end() > size && chunk.name != "data" && namesAPart(chunk.name) && chunk.end() - size > kLargestShortfall)
            refused = chunk.name;
        return !refused && !(chunk.name == "data" && chunk.claimed == 0);
    });
    return refused;
}

std::optional<QByteArray> overstated(int fd, qint64 size)
{
    return overstated(readerOf(fd), size);
}

bool samplesMisstated(const Reader& read, qint64 size)
{
    if (!startsAs(read, size, "RIFF", "WAVE"))
        return false;
    std::optional<Chunk> samples;
    walk(read, kForm, size, [&](const Chunk& chunk) {
        if (chunk.name == "data")
            samples = chunk;
        return !samples;
    });
    if (!samples)
        return false;
    if (samples->claimed == 0 || samples->end() > size)
        return true;
    // What follows is known by its names: samples rarely spell four letters, and a tag cut short
    // at the end is still a tag, but a part claiming far beyond the file is samples.
    bool parts = true;
    bool followed = false;
    walk(read, samples->end() + (samples->claimed & 1), size, [&](const Chunk& chunk) {
        followed = true;
        if (isBareTag(chunk.name))
            return false;
        parts = namesAPart(chunk.name) && chunk.end() - size <= kLargestShortfall;
        return parts;
    });
    // A size that ends inside a sample frame, with nothing after it, is a size written one
    // short or long: the samples run on to the end.
    const qint64 align = blockAlign(read, size);
    return !parts || (!followed && align > 1 && samples->claimed % align != 0);
}

bool samplesMisstated(int fd, qint64 size)
{
    return samplesMisstated(readerOf(fd), size);
}

QString damaged(const QByteArray& chunk)
{
    //: %1 = the four letters that name a part of a WAV file, such as LIST
    return QCoreApplication::translate("RiffChunks", "its part named “%1” claims more bytes than the whole file holds")
        .arg(QString::fromLatin1(chunk).trimmed());
}

} // namespace pm::RiffChunks
