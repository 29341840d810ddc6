#pragma once
// How long a file's streams are: as the container states it, or measured from the times of the
// packets where the container gives none, or FFmpeg only estimated one from the bit rate of the
// first packets (ADTS, MP3 without a Xing header, FLAC written to a pipe); such an estimate falls
// far short of a file that grows quiet. Stateless; any thread. Only the folder's own sources
// include this; the C headers stay in the source.

#include <QString>
#include <optional>
#include <vector>

struct AVFormatContext;
struct AVStream;

namespace pm::StreamLengths {

// The stream's timestamp of its first audible frame.
qint64 origin(const AVStream* stream);

// Sample frames at `rate`, the priming and the container's edit list taken off; none where the
// container doesn't state the length.
std::optional<qint64> stated(const AVFormatContext* input, const AVStream* stream, int rate);

// Sample frames of each stream of the file, by index, at the rate the stream announces (0 for
// one that isn't audio): the file opened for the call and its packets read to the end, nothing
// decoded. Throws AudioFileError.
std::vector<qint64> measured(const QString& path);

} // namespace pm::StreamLengths
