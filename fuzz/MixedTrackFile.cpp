// A track file's bytes, mixed alone into a recording as the export does it: the mix either
// fails with an error or is exactly as long as the file says, at 48 kHz.

#include "Foundation/AppError.h"
#include "FuzzCheck.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Recording/AudioMixer.h"
#include "ScratchFolder.h"

#include <QFile>
#include <cstdint>
#include <optional>

namespace {

constexpr qint64 kRate = 48000;
// Longer mixes only take longer; they find nothing more.
constexpr qint64 kLongestMix = 10 * kRate;
constexpr qint64 kLongestInput = 1'000'000;

QString scratchFile(const char* name)
{
    const QString path = pm::fuzz::scratchFolder() + QLatin1Char('/') + QLatin1String(name);
    QFile::remove(path);
    return path;
}

// The mix's length the file's own length gives; absent when the file can't be opened or is
// too long to be worth mixing.
std::optional<qint64> mixLength(const QString& path)
{
    try {
        const pm::AudioFile file = pm::AudioFile::open(path);
        if (file.frameCount() > kLongestInput)
            return std::nullopt;
        const qint64 length = (file.frameCount() * kRate + file.sampleRate() - 1) / file.sampleRate();
        if (length > kLongestMix)
            return std::nullopt;
        return length;
    } catch (const pm::AppError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString track = scratchFile("track.caf");
    pm::fuzz::writeFile(track, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const std::optional<qint64> length = mixLength(track);
    if (!length)
        return 0;
    const QString mix = scratchFile("mix.m4a");
    try {
        pm::AudioMixer::render({track}, mix, 2, double(kRate));
    } catch (const pm::AppError&) {
        return 0;
    }
    pm::fuzz::check(*length > 0, "a file without frames is never mixed");
    pm::fuzz::check(pm::AudioFile::open(mix).frameCount() == *length, "a mix is as long as its input says");
    return 0;
}
