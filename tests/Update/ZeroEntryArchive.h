#pragma once
// A release archive (.tar.gz) with one entry of zeros as large as asked, written to a file as
// libarchive streams the tar out: gigabytes of zeros pack into a few megabytes in seconds.
// Each piece libarchive hands over is deflated on its own (a full flush after it), so a piece
// of one mebibyte of zeros always deflates to the same bytes, which are made once and repeated.
// Header-only; the test's thread.

#include "UpdateFixtures.h"

#include <QFile>
#include <archive.h>
#include <archive_entry.h>
#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

namespace pm::test {

class PieceWiseGzip {
public:
    static constexpr qsizetype kZeroPiece = 1 << 20;

    explicit PieceWiseGzip(const QString& path) : m_file(path), m_zeros(kZeroPiece, '\0')
    {
        EXPECT_TRUE(m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        // Raw deflate inside a gzip header and trailer of our own.
        deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        m_file.write(QByteArray::fromHex("1f8b08000000000000ff"));
        m_zeroCRC = crc32(0, reinterpret_cast<const Bytef*>(m_zeros.constData()), uInt(kZeroPiece));
    }
    PieceWiseGzip(const PieceWiseGzip&) = delete;
    PieceWiseGzip& operator=(const PieceWiseGzip&) = delete;
    ~PieceWiseGzip() { deflateEnd(&m_stream); }

    const char* zeros() const { return m_zeros.constData(); }

    void add(const char* bytes, qsizetype size)
    {
        const bool zeroPiece
            = size == kZeroPiece && (bytes == m_zeros.constData() || std::memcmp(bytes, m_zeros.constData(), size) == 0);
        if (zeroPiece && !m_deflatedZeros.isEmpty()) {
            m_file.write(m_deflatedZeros);
            m_crc = crc32_combine(m_crc, m_zeroCRC, kZeroPiece);
        } else {
            const QByteArray deflated = deflatePiece(bytes, size, Z_FULL_FLUSH);
            m_file.write(deflated);
            if (zeroPiece)
                m_deflatedZeros = deflated;
            m_crc = crc32(m_crc, reinterpret_cast<const Bytef*>(bytes), uInt(size));
        }
        m_size += quint64(size);
    }

    void finish()
    {
        m_file.write(deflatePiece(nullptr, 0, Z_FINISH));
        for (const quint32 value : {quint32(m_crc), quint32(m_size)})
            for (int shift = 0; shift < 32; shift += 8)
                m_file.putChar(char((value >> shift) & 0xff));
        m_file.close();
    }

private:
    QByteArray deflatePiece(const char* bytes, qsizetype size, int flush)
    {
        QByteArray out;
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        m_stream.avail_in = uInt(size);
        char buffer[1 << 16];
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(buffer);
            m_stream.avail_out = sizeof buffer;
            deflate(&m_stream, flush);
            out.append(buffer, qsizetype(sizeof buffer - m_stream.avail_out));
        } while (m_stream.avail_out == 0);
        return out;
    }

    QFile m_file;
    QByteArray m_zeros;
    z_stream m_stream{};
    uLong m_crc = crc32(0, nullptr, 0);
    uLong m_zeroCRC = 0;
    quint64 m_size = 0;
    QByteArray m_deflatedZeros;
};

// Writes an archive of the release tree "Parleyminder" of the version (Info.json,
// bin/parleyminder, share/README), then, when asked, a folder share/many of that many files of
// one byte each, and share/zeros of `zeroBytes` zero bytes, last.
inline void writeTreeWithZeros(const QString& path, const QString& version, qint64 zeroBytes, int smallFiles = 0)
{
    PieceWiseGzip gzip(path);
    archive* writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    // Unblocked: libarchive hands each piece on as it is given, whole.
    archive_write_set_bytes_per_block(writer, 0);
    archive_write_open(writer, &gzip, nullptr,
                       [](archive*, void* sink, const void* bytes, size_t size) -> la_ssize_t {
                           static_cast<PieceWiseGzip*>(sink)->add(static_cast<const char*>(bytes), qsizetype(size));
                           return la_ssize_t(size);
                       },
                       nullptr);
    // `size` is the content's, or what is written after the header.
    const auto add = [&](const char* name, mode_t type, int mode, const QByteArray& content, qint64 size) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name);
        archive_entry_set_filetype(entry, type);
        archive_entry_set_perm(entry, mode);
        archive_entry_set_size(entry, size);
        archive_write_header(writer, entry);
        archive_write_data(writer, content.constData(), size_t(content.size()));
        archive_entry_free(entry);
    };
    const QByteArray info
        = QString(R"({"identifier": "%1", "version": "%2", "build": "120"})").arg(AppInfo::kIdentifier, version).toUtf8();
    const QByteArray program = ("#!/bin/sh\necho " + version + "\n").toUtf8();
    add("Parleyminder", AE_IFDIR, 0755, {}, 0);
    add("Parleyminder/Info.json", AE_IFREG, 0644, info, info.size());
    add("Parleyminder/bin", AE_IFDIR, 0755, {}, 0);
    add("Parleyminder/bin/parleyminder", AE_IFREG, 0755, program, program.size());
    add("Parleyminder/share", AE_IFDIR, 0755, {}, 0);
    const QByteArray readme = "Parleyminder " + version.toUtf8() + "\n";
    add("Parleyminder/share/README", AE_IFREG, 0644, readme, readme.size());
    if (smallFiles > 0)
        add("Parleyminder/share/many", AE_IFDIR, 0755, {}, 0);
    for (int index = 0; index < smallFiles; ++index)
        add(QByteArray("Parleyminder/share/many/" + QByteArray::number(index)).constData(), AE_IFREG, 0644, "x", 1);
    add("Parleyminder/share/zeros", AE_IFREG, 0644, {}, zeroBytes);
    for (qint64 left = zeroBytes; left > 0; left -= PieceWiseGzip::kZeroPiece)
        archive_write_data(writer, gzip.zeros(), size_t(std::min<qint64>(left, PieceWiseGzip::kZeroPiece)));
    archive_write_close(writer);
    archive_write_free(writer);
    gzip.finish();
}

} // namespace pm::test
