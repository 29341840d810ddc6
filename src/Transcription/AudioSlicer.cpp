#include "Transcription/AudioSlicer.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Platform/AudioFile/AudioResampler.h"
#include "Platform/FileDescriptor.h"
#include "Transcription/TranscriptionError.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <vector>

namespace pm::AudioSlicer {

namespace {

constexpr int kSliceRate = 16000;
constexpr int kSliceBitRate = 40000;
constexpr qint64 kInputBlock = 32768;
constexpr qint64 kOutputBlock = 16384;
// What the resampler holds back of one block may come out with the next.
constexpr qint64 kResamplerDelay = 256;

TranscriptionError notCreated(const QString& reason)
{
    //: Why a recording couldn't be prepared for transcription: %1 = the system's description of the error
    return TranscriptionError::audio(QCoreApplication::translate("AudioSlicer", "a slice couldn't be created (%1)").arg(reason));
}

TranscriptionError notConvertible()
{
    //: Why a recording couldn't be prepared for transcription
    return TranscriptionError::audio(QCoreApplication::translate("AudioSlicer", "its format can't be converted"));
}

TranscriptionError conversionFailed(const AudioFileError& error)
{
    //: Why a recording couldn't be prepared for transcription: %1 = the converter's description of the error
    return TranscriptionError::audio(
        QCoreApplication::translate("AudioSlicer", "converting it failed (%1)").arg(AppError::description(error)));
}

TranscriptionError notWritten(const AudioFileError& error)
{
    //: Why a recording couldn't be prepared for transcription: %1 = the system's description of the error
    return TranscriptionError::audio(
        QCoreApplication::translate("AudioSlicer", "a slice couldn't be written (%1)").arg(AppError::description(error)));
}

// Frames read per block: at most kInputBlock, and few enough that one block comes out of
// the resampler as at most kOutputBlock frames.
qint64 inputBlock(int fromRate, int toRate)
{
    return std::clamp((kOutputBlock - kResamplerDelay) * fromRate / toRate, qint64(1), kInputBlock);
}

qint64 frameAt(double seconds, int rate, qint64 length)
{
    return std::clamp<qint64>(std::llround(seconds * rate), 0, length);
}

AudioFileWriter created(const QString& path, const AudioEncoding& settings)
{
    // A slice is meeting audio: readable by the user alone. The writer keeps the mode of the
    // file it truncates.
    if (!FileDescriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600))
        throw notCreated(qt_error_string(errno));
    try {
        return AudioFileWriter::create(path, settings);
    } catch (const AudioFileError& error) {
        throw notCreated(AppError::description(error));
    }
}

AudioResampler converter(const AudioFile& file, const AudioEncoding& settings)
{
    try {
        return AudioResampler(file, settings.sampleRate, settings.channels);
    } catch (const AudioFileError&) {
        throw notConvertible();
    }
}

// The recording's side of a block: seeking and reading fail as an unreadable recording.
class SliceReader {
public:
    SliceReader(AudioFile& file, qint64 first, qint64 end) : m_file(file), m_remaining(end - first)
    {
        if (m_remaining <= 0)
            return;
        try {
            m_file.seek(first);
        } catch (const AudioFileError& error) {
            throw TranscriptionError::audio(unreadable(error));
        }
    }

    // Up to `frames` frames; 0 once the slice (or the recording) has ended.
    qint64 next(float* samples, qint64 frames)
    {
        if (m_remaining <= 0)
            return 0;
        qint64 read = 0;
        try {
            read = m_file.read(samples, std::min(frames, m_remaining));
        } catch (const AudioFileError& error) {
            throw TranscriptionError::audio(unreadable(error));
        }
        m_remaining = read > 0 ? m_remaining - read : 0;
        return read;
    }

private:
    AudioFile& m_file;
    qint64 m_remaining;
};

} // namespace

AudioFile openForReading(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        //: Why a recording couldn't be prepared for transcription
        throw TranscriptionError::audio(QCoreApplication::translate("AudioSlicer", "the file is missing"));
    }
    try {
        return AudioFile::open(path);
    } catch (const AudioFileError& error) {
        throw TranscriptionError::audio(unreadable(error));
    }
}

QString unreadable(const std::exception& error)
{
    //: Why a recording couldn't be prepared for transcription: %1 = the system's description of the error
    return QCoreApplication::translate("AudioSlicer", "it can't be read (%1)").arg(AppError::description(error));
}

double duration(const QString& path)
{
    const AudioFile file = openForReading(path);
    return double(file.frameCount()) / double(file.sampleRate());
}

QList<AudioSlice> plan(double duration, double maxDuration, double overlap)
{
    const qsizetype count = std::max<qsizetype>(1, qsizetype(std::ceil(duration / maxDuration)));
    const double length = duration / double(count);
    QList<AudioSlice> slices;
    slices.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        const double start = double(k) * length;
        const double end = k + 1 == count ? duration : double(k + 1) * length;
        slices.append({start, end, k == 0 ? 0.0 : std::max(0.0, start - overlap)});
    }
    return slices;
}

AudioEncoding settings(SliceFormat format)
{
    AudioEncoding encoding;
    encoding.sampleRate = kSliceRate;
    encoding.channels = 1;
    encoding.bitsPerSample = 16;
    switch (format) {
    case SliceFormat::aacMono16k:
        encoding.container = AudioEncoding::Container::m4a;
        encoding.bitRate = kSliceBitRate;
        break;
    case SliceFormat::flacMono16k: encoding.container = AudioEncoding::Container::flac; break;
    case SliceFormat::wavMono16k: encoding.container = AudioEncoding::Container::wav; break;
    }
    return encoding;
}

void encode(AudioFile& file, double from, double to, const AudioEncoding& settings, const QString& path)
{
    const int rate = file.sampleRate();
    const qint64 length = file.frameCount();
    AudioFileWriter writer = created(path, settings);
    AudioResampler resampler = converter(file, settings);
    SliceReader reader(file, frameAt(from, rate, length), frameAt(to, rate, length));
    const AudioResampler::Receive write = [&](const float* samples, qint64 frames) {
        try {
            writer.append(samples, frames);
        } catch (const AudioFileError& error) {
            throw notWritten(error);
        }
    };
    const qint64 block = inputBlock(rate, settings.sampleRate);
    std::vector<float> samples(size_t(block) * size_t(file.channels()));
    for (;;) {
        Cancellation::check();
        const qint64 read = reader.next(samples.data(), block);
        try {
            if (read == 0) {
                resampler.finish(write);
                break;
            }
            resampler.push(samples.data(), read, write);
        } catch (const AudioFileError& error) {
            throw conversionFailed(error);
        }
    }
    try {
        writer.finish();
    } catch (const AudioFileError& error) {
        throw notWritten(error);
    }
}

} // namespace pm::AudioSlicer
