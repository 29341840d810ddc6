// A file's bytes opened as audio: the length it is given is what its stream decodes to, whatever
// its headers say. Read from the first frame, its pieces add up to frameCount(); read from a
// frame inside it, they add up to the rest; decoded in steps, the same. An MP4 timeline counts
// packets the decoder may refuse: there the pieces add up to no more.

#include "FuzzCheck.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/StreamLengths.h"
#include "ScratchFolder.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using pm::AudioFile;
using pm::fuzz::check;

std::optional<AudioFile> opened(const QString& path)
{
    try {
        return AudioFile::open(path);
    } catch (const pm::AudioFileError&) {
        return std::nullopt;
    }
}

qint64 framesRead(AudioFile& file)
{
    std::vector<float> piece(size_t(4096) * size_t(file.channels()));
    qint64 frames = 0;
    while (const qint64 got = file.read(piece.data(), 4096)) {
        check(got > 0 && got <= 4096, "a read gives at most what was asked");
        frames += got;
        check(frames <= file.frameCount(), "no read passes the length");
    }
    return frames;
}

// The frames a whole read gives hold to the length as the file's container allows.
void checkLength(bool timelined, qint64 read, qint64 length, const char* property)
{
    check(timelined ? read <= length : read == length, property);
}

void checkRead(const QString& path, bool timelined)
{
    std::optional<AudioFile> file = opened(path);
    if (!file)
        return;
    try {
        checkLength(timelined, framesRead(*file), file->frameCount(), "the frames read from the start are frameCount()");
        const qint64 middle = file->frameCount() / 2;
        file->seek(middle);
        checkLength(timelined, framesRead(*file), file->frameCount() - middle, "the frames read from the middle are the rest");
    } catch (const pm::AudioFileError&) {
        check(timelined, "only a file measured without decoding fails when it is read");
    }
}

void checkSteps(const QString& path, bool timelined)
{
    std::optional<AudioFile> file = opened(path);
    if (!file)
        return;
    qint64 frames = 0;
    try {
        while (file->decodeNext([&](const float*, qint64 count) { frames += count; })) {
        }
    } catch (const pm::AudioFileError&) {
        check(timelined, "only a file measured without decoding fails when it is decoded");
        return;
    }
    checkLength(timelined, frames, file->frameCount(), "the pieces decoded in steps add up to frameCount()");
}

bool timelined(const QString& path)
{
    try {
        return pm::StreamLengths::timelined(pm::AV::openInput(path).get());
    } catch (const pm::AudioFileError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = pm::fuzz::scratchFolder() + QStringLiteral("/audio");
    pm::fuzz::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const bool mp4 = timelined(path);
    checkRead(path, mp4);
    checkSteps(path, mp4);
    return 0;
}
