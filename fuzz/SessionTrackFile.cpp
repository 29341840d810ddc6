// A track file's bytes as a crash may leave them in a working folder, read back into the
// summary its writer would have given: an error, or as many frames as the file decodes to,
// one level per started level frame and no level above the peak.

#include "Foundation/AppError.h"
#include "FuzzCheck.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Recording/LevelSeries.h"
#include "Recording/TrackFileSummary.h"
#include "ScratchFolder.h"

#include <QDir>
#include <cstdint>

namespace {

// Longer tracks only take longer; they find nothing more.
constexpr qint64 kLongestTrack = 1'000'000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QDir(pm::fuzz::scratchFolder()).filePath(QStringLiteral("system.caf"));
    pm::fuzz::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    qint64 decoded = 0;
    try {
        pm::AudioFile file = pm::AudioFile::open(path);
        if (file.frameCount() > kLongestTrack)
            return 0;
        decoded = qint64(file.decodeAll().size()) / file.channels();
    } catch (const pm::AppError&) {
        return 0;
    }
    pm::TrackSummary summary;
    try {
        summary = pm::TrackFileSummary::read(path);
    } catch (const pm::AppError&) {
        pm::fuzz::check(false, "a file that decodes reads back");
    }
    pm::fuzz::check(summary.frameCount == decoded, "the summary counts the frames the file decodes to");
    const qint64 perLevel = pm::LevelSeries::ofTrack(summary.sampleRate, 1).framesPerLevel();
    pm::fuzz::check(qint64(summary.levels.size()) == (summary.frameCount + perLevel - 1) / perLevel,
                    "one level per started level frame");
    for (const float level : summary.levels)
        pm::fuzz::check(!(level > summary.peak * 1.001f + 1e-6f), "no level is above the peak");
    return 0;
}
