/*
 * Divides the decoded frame count by the sample rate, so 72000 frames at 48000 Hz give 1.5
 * seconds; an AudioFileError becomes an absent value.
 */
#include "Platform/AudioFile/AudioDuration.h"

#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileError.h"

namespace pm::AudioDuration {

std::optional<double> read(const QString& path)
{
    try {
        const AudioFile file = AudioFile::open(path);
        if (file.sampleRate() <= 0)
            return std::nullopt;
        return double(file.frameCount()) / file.sampleRate();
    } catch (const AudioFileError&) {
        return std::nullopt;
    }
}

} // namespace pm::AudioDuration
