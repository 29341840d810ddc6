/*
 * Builds small WAV files in memory and checks what RiffChunks makes of the sizes their parts
 * claim. The helpers nest: a part with a freely chosen size goes into a RIFF form, and the bytes
 * are handed over through a reader callback that also reports reads outside the file. Two tables
 * ask whether some part claims far too much and whether the size of the samples is wrong. The last
 * test writes such a file to disk and expects AudioFile::open to refuse it.
 */
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/RiffChunks.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>

using namespace pm;

namespace {

// `claimed` goes into the header whatever the body's length, which lets the cases state false
// sizes. No padding byte follows an odd body; a case that needs one puts it in the body. `name`
// must hold at least four characters, as four are copied.
QByteArray chunk(const char* name, quint32 claimed, QByteArray body)
{
    char size[4];
    qToLittleEndian(claimed, size);
    QByteArray bytes = QByteArray(name, 4) + QByteArray(size, 4) + body;
    return bytes;
}

// A 16-bit mono PCM format part.
QByteArray format()
{
    QByteArray body(16, '\0');
    qToLittleEndian<quint16>(1, body.data());
    qToLittleEndian<quint16>(1, body.data() + 2);
    qToLittleEndian<quint32>(8000, body.data() + 4);
    qToLittleEndian<quint32>(16000, body.data() + 8);
    qToLittleEndian<quint16>(2, body.data() + 12);
    qToLittleEndian<quint16>(16, body.data() + 14);
    return chunk("fmt ", 16, body);
}

// The claimed size counts "WAVE" but not the form's own eight-byte header: with 24 bytes of format
// and 16 of samples it is 44 in a file of 52. Bytes appended after riff() lie outside the form.
QByteArray riff(const QByteArray& parts)
{
    return chunk("RIFF", quint32(parts.size() + 4), "WAVE" + parts);
}

// The callback holds `file` by reference, so the array must outlive it. It returns the number of
// bytes copied, fewer than asked near the end and 0 past it, so a read too far is reported without
// overrunning the array.
RiffChunks::Reader readerOf(const QByteArray& file)
{
    return [&](qint64 offset, char* into, qint64 length) {
        EXPECT_GE(offset, 0);
        EXPECT_LE(offset + length, file.size()) << "reads only inside the file";
        const qint64 got = std::clamp<qint64>(file.size() - offset, 0, length);
        std::copy_n(file.constData() + offset, got, into);
        return got;
    };
}

std::optional<QByteArray> overstated(const QByteArray& file)
{
    return RiffChunks::overstated(readerOf(file), file.size());
}

// The most a part may claim beyond the file's end.
constexpr quint32 kMebibyte = 1024 * 1024;
const QByteArray kSamples = chunk("data", 8, QByteArray(8, '\x10'));
// The list and the tag inside it both claim a gigabyte or more, while the list holds 13 bytes:
// "INFO", an eight-byte header and one character.
const QByteArray kHugeInfo = chunk("LIST", 0x44000000, "INFO" + chunk("INAM", 0x40000000, "x"));

TEST(RiffChunks, RefusesOnlyAPartClaimingFarMoreThanTheFileHolds)
{
    // `refused` is the name of the part at fault. The limit is exact: a LIST claiming 1048580
    // bytes and holding 4 runs 1048576 beyond the end and passes; one byte more is refused.
    // Samples cut short pass, and after a data part claiming 0 even bytes that spell a LIST header
    // count as samples.
    const struct {
        const char* name;
        QByteArray file;
        std::optional<QByteArray> refused;
    } cases[] = {
        {"not RIFF", "ID3" + QByteArray(40, '\0'), std::nullopt},
        {"a whole file", riff(format() + kSamples), std::nullopt},
        {"samples cut short", riff(format() + chunk("data", 0x40000000, QByteArray(64, '\x10'))), std::nullopt},
        {"a tag claiming a gigabyte", riff(format() + kHugeInfo), QByteArray("LIST")},
        {"a tag after the samples", riff(format() + kSamples + kHugeInfo), QByteArray("LIST")},
        {"a tag a little short", riff(format() + chunk("LIST", 5000, "INFO")), std::nullopt},
        {"an odd part's padding", riff(chunk("junk", 3, QByteArray("abc\0", 4)) + format() + kHugeInfo), QByteArray("LIST")},
        {"a header cut short", riff(format()) + "LIS", std::nullopt},
        {"a last header ending at the file's last byte", riff(format() + kSamples + chunk("LIST", 0x40000000, "")), QByteArray("LIST")},
        {"a tag claiming a mebibyte beyond the end", riff(format() + chunk("LIST", kMebibyte + 4, "INFO")), std::nullopt},
        {"a tag claiming a mebibyte and a byte beyond the end", riff(format() + chunk("LIST", kMebibyte + 5, "INFO")), QByteArray("LIST")},
        {"nothing after the form", QByteArray("RIFF\x04\0\0\0WAVE", 12), std::nullopt},
        {"samples claiming none, their first bytes a part's header claiming a gigabyte",
         riff(format() + chunk("data", 0, chunk("LIST", 0x40000000, "INFO"))), std::nullopt},
        {"samples claiming too few, the bytes after them no part's name",
         riff(format() + chunk("data", 4, QByteArray(4, '\x10') + chunk("\x01\x02\x03\x04", 0x40000000, ""))), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overstated(c.file), c.refused);
    }
    // The space that fills the name up to four characters is left out of the message.
    EXPECT_EQ(RiffChunks::damaged("id3 "), QStringLiteral("its part named “id3” claims more bytes than the whole file holds"));
}

TEST(RiffChunks, TellsSamplesThatRunElsewhereThanTheirSizeSays)
{
    const QByteArray sixtyFour(64, '\x10');
    const QByteArray silence(64, '\0');
    // What stands after the claimed end decides. Claiming 32 of 64 bytes leads to bytes that are
    // no part, so the size is wrong. Claiming 63 is accepted before a LIST, where the 64th byte
    // passes for padding, but not at the file's end. A stray byte, an ID3 tag or a shortened tag
    // after correct samples doesn't count against them.
    const struct {
        const char* name;
        QByteArray file;
        bool misstated;
    } cases[] = {
        {"not RIFF", "ID3" + QByteArray(40, '\0'), false},
        {"not WAVE", chunk("RIFF", 76, "AVI " + chunk("data", 0xffffffff, sixtyFour)), false},
        {"no samples", riff(format()), false},
        {"a whole file", riff(format() + kSamples), false},
        {"a tag after the samples", riff(format() + kSamples + chunk("LIST", 4, "INFO")), false},
        {"an odd tag after the samples, its padding left out", riff(format() + kSamples + chunk("junk", 3, "abc")), false},
        {"a tag after the samples cut short", riff(format() + kSamples + chunk("LIST", 5000, "INFO")), false},
        {"a bare ID3 tag after the parts", riff(format() + kSamples) + "ID3\x04" + silence, false},
        {"a byte after the parts", riff(format() + kSamples) + QByteArray(1, '\0'), false},
        {"samples claiming 0xFFFFFFFF bytes", riff(format() + chunk("data", 0xffffffff, sixtyFour)), true},
        {"samples cut short", riff(format() + chunk("data", 0x40000000, sixtyFour)), true},
        {"samples claiming half their size", riff(format() + chunk("data", 32, silence)), true},
        {"samples claiming none", riff(format() + chunk("data", 0, silence)), true},
        {"samples claiming half their size before a tag",
         riff(format() + chunk("data", 32, silence) + chunk("LIST", 4, "INFO")), true},
        {"samples claiming a byte less", riff(format() + chunk("data", 63, sixtyFour)), true},
        {"samples claiming a byte less before a tag", riff(format() + chunk("data", 63, sixtyFour) + chunk("LIST", 4, "INFO")), false},
        {"samples claiming half their size, the rest spelling a part claiming a gigabyte",
         riff(format() + chunk("data", 8, QByteArray(8, '\x10') + chunk("LIST", 0x40000000, ""))), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RiffChunks::samplesMisstated(readerOf(c.file), c.file.size()), c.misstated);
    }
}

TEST(RiffChunks, AFileWithAHugeTagIsRefusedBeforeItIsDecoded)
{
    const QString path = QDir::tempPath() + QStringLiteral("/huge-tag-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
        + QStringLiteral(".wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The huge tag stands before the samples, so its claimed size is in the way of finding them.
    file.write(riff(format() + kHugeInfo + kSamples));
    file.close();
    try {
        AudioFile::open(path);
        FAIL() << "opened";
    } catch (const AudioFileError& error) {
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("“LIST”"))) << error.localizedDescription().toStdString();
    }
    QFile::remove(path);
}

} // namespace
