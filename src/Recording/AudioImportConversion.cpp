/*
 * Re-encodes a source's mixed sound as AAC in one pass. The output's rate and channel count are
 * settled from the tracks before the writer is created, then the decoder pushes each piece of the
 * mix through a callback that checks for cancellation, appends to the writer and advances the
 * progress. An AudioFileError from opening, decoding or writing leaves as Failure::conversion with
 * a readable reason, while a cancellation passes through unchanged.
 */
#include "Recording/AudioImportConversion.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioFileMix.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Platform/FileError.h"
#include "Recording/AudioImportFailure.h"

extern "C" {
#include <libavutil/error.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pm::AudioImport {

namespace {

// The rates AAC can carry; anything else is resampled to 48 kHz.
constexpr std::array kAACRates = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
constexpr int kFallbackRate = 48000;
constexpr int kMostChannels = 2;

struct Shape {
    int rate = 0;
    int channels = 0;
    qint64 frames = 0;   // of the longest track, at `rate`
};

// The highest rate among the tracks, if AAC carries it, and no more than two channels.
Shape targetShape(const std::vector<AudioFileMix::Track>& tracks)
{
    Shape shape;
    for (const AudioFileMix::Track& track : tracks) {
        shape.rate = std::max(shape.rate, track.sampleRate);
        shape.channels = std::max(shape.channels, std::min(track.channels, kMostChannels));
    }
    // Tracks at 44100 and 48000 Hz give 48000, and a single 22050 Hz track keeps its rate, but
    // 192000 isn't in the list and becomes 48000.
    if (std::find(kAACRates.begin(), kAACRates.end(), shape.rate) == kAACRates.end())
        shape.rate = kFallbackRate;
    // Needs a loop of its own because the lengths depend on the final rate: 441000 frames at 44100
    // Hz count as 480000 at 48000 Hz.
    for (const AudioFileMix::Track& track : tracks)
        shape.frames = std::max(shape.frames, qint64(std::llround(double(track.frameCount) * shape.rate / track.sampleRate)));
    return shape;
}

class ProgressThrottle {
public:
    // Timing starts at construction, so the first report also waits a full interval. The callback
    // and clock are held by reference and must outlive this object.
    ProgressThrottle(const Progress& progress, Clock& clock, qint64 total)
        : m_progress(progress), m_clock(clock), m_total(total), m_last(clock.now()) {}

    void advance(qint64 frames)
    {
        // Counted before the early returns, so that a later report includes the pieces that went
        // unreported.
        m_done += frames;
        if (!m_progress || m_total <= 0)
            return;
        const QDateTime now = m_clock.now();
        if (m_last.msecsTo(now) < qint64(kProgressInterval * 1000))
            return;
        m_last = now;
        // The total is computed from the tracks' stated frame counts, and the decoder may deliver
        // more; the clamp keeps the fraction at 1.0 or below.
        m_progress(std::clamp(double(m_done) / double(m_total), 0.0, 1.0));
    }

private:
    const Progress& m_progress;
    Clock& m_clock;
    qint64 m_total;
    qint64 m_done = 0;
    QDateTime m_last;
};

// The largest errno FFmpeg passes on as its own code (AVERROR(e) is -e); its own codes are tags.
constexpr int kLargestErrno = 4095;

// Chooses the wording by the code's range. Code -28 is errno 28 on Linux, a full disk, and is
// worded as a FileError on the output; FFmpeg's own tags lie far below -4095 and go to
// av_strerror.
QString reasonOf(const AudioFileError& error, const QString& output)
{
    if (error.code() == 0)
        return error.localizedDescription();
    // A drive that can't take the file (read-only, full, out of file entries) is said in words.
    if (error.code() < 0 && error.code() >= -kLargestErrno)
        return FileError(FileError::Operation::write, output, -error.code()).reason();
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error.code(), text, sizeof text);
    return QString::fromUtf8(text);
}

void transcode(AudioFileMix& source, const QString& output, const Progress& progress, Clock& clock)
{
    const Shape to = targetShape(source.tracks());
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::m4a;
    encoding.sampleRate = to.rate;
    encoding.channels = to.channels;
    encoding.bitRate = kBitRate;
    AudioFileWriter writer = AudioFileWriter::create(output, encoding);
    ProgressThrottle throttle(progress, clock, to.frames);
    source.decode(to.rate, to.channels, [&](const float* samples, qint64 frames) {
        Cancellation::check();
        writer.append(samples, frames);
        throttle.advance(frames);
    });
    // Catches a cancellation that came after the last piece, before the file is completed.
    Cancellation::check();
    writer.finish();
}

} // namespace

void convert(const QString& source, const QString& fileName, const QString& output, const Progress& progress,
             Clock& clock)
{
    Cancellation::check();
    try {
        AudioFileMix mix = AudioFileMix::open(source);
        transcode(mix, output, progress, clock);
    } catch (const AudioFileError& error) {
        throw Failure::conversion(fileName, reasonOf(error, output));
    }
}

} // namespace pm::AudioImport
