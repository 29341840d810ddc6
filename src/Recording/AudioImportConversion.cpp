#include "Recording/AudioImportConversion.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Recording/AudioImportFailure.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace pm::AudioImport {

namespace {

// The rates AAC can carry; anything else is resampled to 48 kHz.
constexpr std::array kAACRates = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
constexpr int kFallbackRate = 48000;
constexpr int kMostChannels = 2;

struct Shape {
    int rate = kFallbackRate;
    int channels = 1;
};

Shape targetShape(int rate, int channels)
{
    const bool supported = std::find(kAACRates.begin(), kAACRates.end(), rate) != kAACRates.end();
    return {supported ? rate : kFallbackRate, std::min(channels, kMostChannels)};
}

void check(int result)
{
    if (result < 0)
        throw AudioFileError(result);
}

// Interleaved float from the source's shape to the encoder's, for the rare source that
// AAC can't carry as it is (an odd rate, more than two channels).
class Reshaper {
public:
    Reshaper(Shape from, Shape to) : m_to(to)
    {
        AVChannelLayout in{};
        AVChannelLayout out{};
        av_channel_layout_default(&in, from.channels);
        av_channel_layout_default(&out, to.channels);
        SwrContext* raw = nullptr;
        const int made = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_FLT, to.rate, &in, AV_SAMPLE_FMT_FLT,
                                             from.rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        check(made);
        m_resampler.reset(raw);
        check(swr_init(m_resampler.get()));
    }

    // samples == nullptr flushes what the resampler still holds.
    void push(const float* samples, qint64 frames, AudioFileWriter& writer)
    {
        const int room = swr_get_out_samples(m_resampler.get(), int(frames));
        check(room);
        m_buffer.resize(size_t(std::max(room, 1)) * size_t(m_to.channels));
        auto* out = reinterpret_cast<uint8_t*>(m_buffer.data());
        const auto* in = reinterpret_cast<const uint8_t*>(samples);
        const int done = swr_convert(m_resampler.get(), &out, room, samples ? &in : nullptr, int(frames));
        check(done);
        if (done > 0)
            writer.append(m_buffer.data(), done);
    }

private:
    Shape m_to;
    AV::Resampler m_resampler;
    std::vector<float> m_buffer;
};

class ProgressThrottle {
public:
    ProgressThrottle(const Progress& progress, Clock& clock, qint64 total)
        : m_progress(progress), m_clock(clock), m_total(total), m_last(clock.now()) {}

    void advance(qint64 frames)
    {
        m_done += frames;
        if (!m_progress || m_total <= 0)
            return;
        const QDateTime now = m_clock.now();
        if (m_last.msecsTo(now) < qint64(kProgressInterval * 1000))
            return;
        m_last = now;
        m_progress(std::clamp(double(m_done) / double(m_total), 0.0, 1.0));
    }

private:
    const Progress& m_progress;
    Clock& m_clock;
    qint64 m_total;
    qint64 m_done = 0;
    QDateTime m_last;
};

QString reasonOf(const AudioFileError& error)
{
    if (error.code() == 0)
        return error.localizedDescription();
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error.code(), text, sizeof text);
    return QString::fromUtf8(text);
}

void transcode(AudioFile& file, const QString& output, const Progress& progress, Clock& clock)
{
    const Shape from{file.sampleRate(), file.channels()};
    const Shape to = targetShape(from.rate, from.channels);
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::m4a;
    encoding.sampleRate = to.rate;
    encoding.channels = to.channels;
    encoding.bitRate = kBitRate;
    AudioFileWriter writer = AudioFileWriter::create(output, encoding);
    std::optional<Reshaper> reshaper;
    if (to.rate != from.rate || to.channels != from.channels)
        reshaper.emplace(from, to);
    ProgressThrottle throttle(progress, clock, file.frameCount());
    file.decode([&](const float* samples, qint64 frames) {
        Cancellation::check();
        if (reshaper)
            reshaper->push(samples, frames, writer);
        else
            writer.append(samples, frames);
        throttle.advance(frames);
    });
    Cancellation::check();
    if (reshaper)
        reshaper->push(nullptr, 0, writer);
    writer.finish();
}

} // namespace

void convert(const QString& source, const QString& fileName, const QString& output, const Progress& progress,
             Clock& clock)
{
    Cancellation::check();
    try {
        AudioFile file = AudioFile::open(source);
        transcode(file, output, progress, clock);
    } catch (const AudioFileError& error) {
        throw Failure::conversion(fileName, reasonOf(error));
    }
}

} // namespace pm::AudioImport
