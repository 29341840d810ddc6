#pragma once
// Tiny MPEG-4 movies made in the tests with FFmpeg's libraries: a few frames of moving
// picture, with or without a second of AAC sound. Test threads.

#include <QString>

namespace pm::test {

// Throws std::runtime_error when FFmpeg refuses.
void writeMovie(const QString& path, bool withSound);

} // namespace pm::test
