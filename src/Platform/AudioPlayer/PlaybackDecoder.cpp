#include "Platform/AudioPlayer/PlaybackDecoder.h"

#include "Foundation/AppError.h"
#include "Platform/AudioPlayer/SinkFormat.h"

#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcPlayback, "parleyminder.platform.playback")

namespace pm {

namespace {

// Frames of the file decoded per step: a few milliseconds of audio.
constexpr qint64 kStepFrames = 2048;
// What a resampler may hand out beyond the step's own frames (its filter's delay, at the end).
constexpr qint64 kResamplerSlack = 1024;
// The ring holds this much of the output's audio, or at least a few steps.
constexpr double kRingSeconds = 0.5;

} // namespace

PlaybackDecoder::PlaybackDecoder(AudioFile file, SampleRing& ring, std::function<void()> decoded)
    : m_ring(ring)
    , m_decoded(std::move(decoded))
    , m_file(std::move(file))
    , m_samples(size_t(kStepFrames) * size_t(m_file.channels()))
    , m_thread([this](const std::stop_token& stop) { run(stop); })
{
}

PlaybackDecoder::~PlaybackDecoder()
{
    m_thread.request_stop();
    m_thread.join();
}

void PlaybackDecoder::restart(qint64 frame, const std::optional<QAudioFormat>& format)
{
    {
        std::lock_guard lock(m_fileMutex);
        m_active = false;
        m_resampler.reset();
        m_format = format;
        m_finished = true;
        if (format) {
            const double ratio = double(format->sampleRate()) / double(m_file.sampleRate());
            const qint64 stepBytes =
                (qint64(std::ceil(double(kStepFrames) * ratio)) + kResamplerSlack) * format->bytesPerFrame();
            m_room = stepBytes;
            m_ring.reset(std::max<qsizetype>(4 * stepBytes, format->bytesForDuration(qint64(kRingSeconds * 1e6))));
            m_bytes.resize(size_t(stepBytes));
            try {
                m_file.seek(frame);
                m_resampler.emplace(m_file, format->sampleRate(), format->channelCount());
                m_finished = false;
                m_active = true;
            } catch (const AppError& error) {
                qCWarning(lcPlayback) << "Can't play on from frame" << frame << ":" << error.localizedDescription();
            }
        } else {
            m_ring.clear();
        }
    }
    wake();
}

void PlaybackDecoder::wake()
{
    { std::lock_guard lock(m_waitMutex); }
    m_wake.notify_one();
}

bool PlaybackDecoder::hasWork() const
{
    return m_active && m_ring.free() >= m_room;
}

void PlaybackDecoder::run(const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(m_waitMutex);
            if (!m_wake.wait(lock, stop, [this] { return hasWork(); }))
                return;
        }
        {
            std::lock_guard lock(m_fileMutex);
            if (hasWork())
                decodeStep();
        }
        m_decoded();
    }
}

// One step under the file's lock, so that a restart never meets half a step in the ring.
void PlaybackDecoder::decodeStep()
{
    try {
        const qint64 frames = m_file.read(m_samples.data(), kStepFrames);
        const auto receive = [this](const float* samples, qint64 count) { put(samples, count); };
        if (frames > 0) {
            m_resampler->push(m_samples.data(), frames, receive);
            return;
        }
        m_resampler->finish(receive);
    } catch (const AppError& error) {
        qCWarning(lcPlayback) << "Decoding stopped early:" << error.localizedDescription();
    }
    m_active = false;
    m_finished = true;
}

void PlaybackDecoder::put(const float* samples, qint64 frames)
{
    const qsizetype length = frames * m_format->bytesPerFrame();
    if (qsizetype(m_bytes.size()) < length)
        m_bytes.resize(size_t(length));
    SinkFormat::convert(*m_format, samples, frames, m_bytes.data());
    m_ring.write(m_bytes.data(), length);
}

} // namespace pm
