#pragma once
// How long a file's audio streams are, in the frames their decoding gives. An MP4 file keeps a
// timeline of its own for every packet (the sample table, cut by the edit list): a stream's
// audible audio ends where its last packet kept ends there, and its packets' times place the
// decoded audio; the durations its boxes state are not read. Every other container's length is a
// statement beside the stream (a Xing or VBRI count, FLAC's total, an Ogg granule, a WAV data
// size, packet times counted at the first ADTS or FLAC frame's rate) that a file cut, joined or
// left by a crash contradicts: such a stream is decoded to its end and the frames counted.
// Stateless; any thread. Only the folder's own sources include this; the C headers stay in the
// source.

#include <QString>

struct AVFormatContext;
struct AVStream;

namespace pm::StreamLengths {

// The stream's timestamp of its first audible frame.
qint64 origin(const AVStream* stream);

// Whether the file's container keeps every packet on a timeline of its own.
bool timelined(const AVFormatContext* input);

// The frames at the stream's rate from its first audible frame to the end of its audible audio:
// for a timelined file, where its timeline ends, the priming and the edit list taken off (its
// last packets read); for any other, what decoding it to its end gives. The file at `path` is
// opened anew; `input` is the same file opened. Throws AudioFileError.
qint64 length(const AVFormatContext* input, const QString& path, int stream);

} // namespace pm::StreamLengths
