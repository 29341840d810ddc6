#pragma once
// A transcript file's whole content for the recordings search, read into a buffer that the
// calling thread keeps for the next file: one open and, when the file holds the size it was
// found with, one read, and no allocation once the buffer is as large as the files. Keeps, per
// thread, a buffer the size of the largest file it read. Any thread.

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace pm::TranscriptBytes {

// Absent when the file can't be read. The bytes are the thread's own, good until it reads again.
std::optional<QByteArrayView> read(const QString& path);

} // namespace pm::TranscriptBytes
