#pragma once
// How long a file is to each reader of it: the audio decoded from its start, the whole file as
// one slice for a speech engine (as long as the slicer measures it), its mix and its import,
// each read back in seconds. Header-only; test threads.

#include "Platform/AudioFile/AudioFile.h"
#include "Recording/AudioImport.h"
#include "Recording/AudioMixer.h"
#include "Transcription/AudioSlicer.h"

#include <QString>
#include <vector>

namespace pm::test {

inline double seconds(qint64 frames, int rate)
{
    return double(frames) / rate;
}

// Every frame read from the file's position on.
inline qint64 framesRead(AudioFile& file)
{
    std::vector<float> piece(size_t(4096) * size_t(file.channels()));
    qint64 frames = 0;
    while (const qint64 got = file.read(piece.data(), 4096))
        frames += got;
    return frames;
}

inline double decodedSeconds(const QString& path)
{
    AudioFile file = AudioFile::open(path);
    return seconds(framesRead(file), file.sampleRate());
}

inline double slicedSeconds(const QString& path, const QString& slice)
{
    AudioFile file = AudioSlicer::openForReading(path);
    AudioSlicer::encode(file, 0, AudioSlicer::duration(path), AudioSlicer::settings(SliceFormat::wavMono16k), slice);
    return decodedSeconds(slice);
}

inline double mixedSeconds(const QString& path, const QString& mix, int rate)
{
    AudioMixer::render({path}, mix, 2, rate);
    return decodedSeconds(mix);
}

inline double importedSeconds(const QString& path, const QString& folder)
{
    return decodedSeconds(AudioImport::importFile(path, folder));
}

} // namespace pm::test
