/*
 * Decodes the file piece by piece, feeding the same samples to the peak, the level series and the
 * frame count, so the whole track is never gathered here.
 */
#include "Recording/TrackFileSummary.h"

#include "Platform/AudioFile/AudioFile.h"
#include "Recording/LevelSeries.h"

#include <algorithm>
#include <cmath>

namespace pm {

TrackSummary TrackFileSummary::read(const QString& path)
{
    AudioFile file = AudioFile::open(path);
    const int channels = file.channels();
    LevelSeries levels = LevelSeries::ofTrack(file.sampleRate(), channels);
    TrackSummary summary;
    summary.url = path;
    summary.sampleRate = file.sampleRate();
    file.decode([&](const float* samples, qint64 frames) {
        for (qint64 i = 0; i < frames * channels; ++i)
            summary.peak = std::max(summary.peak, std::fabs(samples[i]));
        levels.add(samples, frames);
        summary.frameCount += frames;
    });
    // Ends the series before its levels are read; the buffer and failure fields keep their
    // defaults.
    levels.finish();
    summary.levels = levels.levels();
    summary.levelFrame = LevelSeries::kFrameSeconds;
    return summary;
}

} // namespace pm
