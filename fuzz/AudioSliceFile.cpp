// A recording's bytes: opened for slicing, it fails only with the transcription's own audio
// error; a stretch of it encoded as a slice reads back as 16 kHz mono no longer than the
// stretch; reads after a seek never pass the length the file gives.

#include "Foundation/AppError.h"
#include "FuzzCheck.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "ScratchFolder.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/TranscriptionError.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using pm::AudioFile;
using pm::fuzz::check;
namespace AudioSlicer = pm::AudioSlicer;

constexpr double kFrom = 0.05;
constexpr double kTo = 0.55;
// What the resampler's filter may add at the end of a slice, in 16 kHz frames.
constexpr qint64 kResamplerSlack = 64;

QString scratchFile(const char* name)
{
    const QString path = pm::fuzz::scratchFolder() + QLatin1Char('/') + QLatin1String(name);
    QFile::remove(path);
    return path;
}

std::optional<AudioFile> opened(const QString& path)
{
    try {
        return AudioSlicer::openForReading(path);
    } catch (const pm::TranscriptionError& error) {
        check(error.kind() == pm::TranscriptionError::Kind::audio, "an unreadable recording is an audio error");
        return std::nullopt;
    }
}

qint64 sliceFrames(const AudioFile& file)
{
    const int rate = file.sampleRate();
    const qint64 length = file.frameCount();
    const qint64 first = std::min(length, std::llround(kFrom * rate));
    const qint64 end = std::min(length, std::llround(kTo * rate));
    return std::max<qint64>(0, end - first) * 16000 / rate;
}

void checkSlice(AudioFile& file, pm::SliceFormat format, const char* name)
{
    const qint64 expected = sliceFrames(file);
    const QString slice = scratchFile(name);
    try {
        AudioSlicer::encode(file, kFrom, kTo, AudioSlicer::settings(format), slice);
    } catch (const pm::TranscriptionError& error) {
        check(error.kind() == pm::TranscriptionError::Kind::audio, "a slice fails with an audio error");
        return;
    }
    try {
        const AudioFile written = AudioFile::open(slice);
        check(written.sampleRate() == 16000 && written.channels() == 1, "a slice is 16 kHz mono");
        check(written.frameCount() <= expected + kResamplerSlack, "a slice is no longer than its stretch");
    } catch (const pm::AudioFileError&) {
        // A slice without frames may have nothing a reader recognizes as audio.
        check(expected == 0 || format == pm::SliceFormat::aacMono16k, "a slice with audio reads back");
    }
}

void checkSeek(AudioFile& file)
{
    const qint64 length = file.frameCount();
    std::vector<float> samples(size_t(4096) * size_t(file.channels()));
    for (const qint64 frame : {length / 2, qint64(1), length}) {
        try {
            file.seek(frame);
            qint64 read = 0;
            while (const qint64 got = file.read(samples.data(), 4096)) {
                check(got <= 4096, "a read gives at most what was asked");
                read += got;
                if (read > length)
                    break;
            }
            check(length == 0 || frame + read <= length, "reads after a seek end at the length");
        } catch (const pm::AudioFileError&) {
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = scratchFile("recording");
    pm::fuzz::writeFile(source, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::optional<AudioFile> file = opened(source);
    if (!file)
        return 0;
    checkSlice(*file, pm::SliceFormat::wavMono16k, "slice.wav");
    checkSlice(*file, pm::SliceFormat::flacMono16k, "slice.flac");
    checkSeek(*file);
    return 0;
}
