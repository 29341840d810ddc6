#pragma once
// Whether a RIFF file's parts fit inside it. A part other than the samples that claims far more
// bytes than the file holds makes FFmpeg's WAV reader allocate and clear that much (a gigabyte
// from a file of a hundred bytes) before it finds the file short; such a file is refused before
// FFmpeg reads it. Samples cut short are only a shorter recording and stay readable, as does a
// small part cut short; samples whose size is misstated are read to the end of the file. Pure.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace pm::RiffChunks {

// Reads up to `length` bytes at `offset` into `into`; the bytes read, fewer at the end.
using Reader = std::function<qint64(qint64 offset, char* into, qint64 length)>;

// A part may fall short of its claim by this much and still be read.
constexpr qint64 kLargestShortfall = 1 << 20;
// Parts looked at, at most: a file of millions of empty parts is not worth walking.
constexpr int kMostChunks = 100'000;

// The name of the first part, named as parts are, that claims more than kLargestShortfall bytes
// beyond the file's end; none for a file that isn't RIFF or whose parts fit. Nothing after
// samples of no stated size is looked at.
std::optional<QByteArray> overstated(const Reader& read, qint64 size);
// The same for an open file of the size.
std::optional<QByteArray> overstated(int fd, qint64 size);

// Whether a WAV file's samples run on elsewhere than its "data" part says: past the end of the
// file (a size of 0xFFFFFFFF, a recording cut short), or on beyond the stated size where what
// follows isn't named as parts are, or a size of 0 or one that ends inside a sample frame (a
// size written before the recording ended, or by a program that died). FFmpeg's reader would
// stop at the stated size.
bool samplesMisstated(const Reader& read, qint64 size);
bool samplesMisstated(int fd, qint64 size);

// Why such a file is refused, for the user, to follow the file's name and a colon.
QString damaged(const QByteArray& chunk);

} // namespace pm::RiffChunks
