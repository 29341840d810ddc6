#include "Platform/AudioPlayer/AudioFilePlayer.h"

#include <QAudioSink>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

// What the sound server is asked to hold: short, so that the position it reports stays near
// what is heard, long enough for a busy machine.
constexpr qint64 kOutputBufferMicroseconds = 200000;

} // namespace

std::unique_ptr<AudioFilePlayer> AudioFilePlayer::open(const QString& path)
{
    return std::unique_ptr<AudioFilePlayer>(new AudioFilePlayer(AudioFile::open(path)));
}

AudioPlayer::Open AudioFilePlayer::opener()
{
    return [](const QString& path) -> std::unique_ptr<AudioPlayer> { return open(path); };
}

AudioFilePlayer::AudioFilePlayer(AudioFile file)
    : m_frames(std::max<qint64>(file.frameCount(), 0))
    , m_rate(file.sampleRate())
    , m_device(m_ring, [this] { return m_decoder.finished(); }, [this] { m_decoder.wake(); })
    , m_decoder(std::move(file), m_ring, [this] { m_device.arrived(); })
{
    // Decoding starts at once, so that the first play finds audio waiting.
    const std::optional<SinkFormat> sink = SinkFormat::current();
    m_decoder.restart(0, sink ? std::optional(sink->format) : std::nullopt);
}

AudioFilePlayer::~AudioFilePlayer()
{
    // The output goes while the device and the decoder it reads through still exist.
    if (m_sink)
        m_sink->stop();
    m_sink.reset();
}

double AudioFilePlayer::duration() const
{
    return double(m_frames) / m_rate;
}

double AudioFilePlayer::currentTime() const
{
    return double(position()) / m_rate;
}

bool AudioFilePlayer::isPlaying() const
{
    return m_playing && !reachedEnd() && !cutOff();
}

void AudioFilePlayer::setCurrentTime(double seconds)
{
    settle();
    const double frame = std::isfinite(seconds) ? std::clamp(std::round(seconds * m_rate), 0.0, double(m_frames)) : 0.0;
    const qint64 target = qint64(frame);
    const bool wasPlaying = m_playing;
    halt(target);
    if (wasPlaying)
        play();
}

bool AudioFilePlayer::play()
{
    settle();
    if (m_playing)
        return true;
    const std::optional<SinkFormat> sink = SinkFormat::current();
    if (!sink)
        return false;
    if (m_decoder.format() != sink->format)
        m_decoder.restart(m_start, sink->format);
    m_playing = startOutput(*sink);
    return m_playing;
}

bool AudioFilePlayer::startOutput(const SinkFormat& sink)
{
    if (!m_sink || m_sinkFormat != sink) {
        if (m_sink)
            m_sink->stop();
        m_sink = std::make_unique<QAudioSink>(sink.device, sink.format);
        m_sink->setBufferSize(sink.format.bytesForDuration(kOutputBufferMicroseconds));
        m_sinkFormat = sink;
    }
    m_device.restart(sink.format.bytesPerFrame());
    m_sink->start(&m_device);
    if (m_sink->state() != QAudio::StoppedState && m_sink->error() == QAudio::NoError)
        return true;
    m_sink->stop();
    return false;
}

void AudioFilePlayer::pause()
{
    settle();
    if (m_playing)
        halt(position());
}

void AudioFilePlayer::stop()
{
    pause();
    m_decoder.restart(m_start, std::nullopt);
}

void AudioFilePlayer::halt(qint64 frame)
{
    if (m_sink)
        m_sink->stop();
    m_playing = false;
    m_start = frame;
    m_decoder.restart(frame, m_decoder.format());
}

void AudioFilePlayer::settle()
{
    if (!m_playing)
        return;
    if (reachedEnd()) {
        m_sink->stop();
        m_playing = false;
        m_start = m_frames;
    } else if (cutOff()) {
        halt(position());
    }
}

qint64 AudioFilePlayer::playedOutputFrames() const
{
    const qint64 handed = m_device.handedFrames();
    if (m_sink->state() == QAudio::StoppedState)
        return handed;
    const double rate = m_sinkFormat->format.sampleRate();
    return std::min(qint64(std::llround(double(m_sink->processedUSecs()) * rate / 1e6)), handed);
}

qint64 AudioFilePlayer::position() const
{
    if (!m_playing)
        return m_start;
    if (reachedEnd())
        return m_frames;
    const qint64 played = playedOutputFrames() * m_rate / m_sinkFormat->format.sampleRate();
    return std::min(m_start + played, m_frames);
}

// Everything decoded went to the output and the output played all it was handed.
bool AudioFilePlayer::reachedEnd() const
{
    return m_playing && m_decoder.finished() && m_ring.size() == 0
        && playedOutputFrames() >= m_device.handedFrames();
}

bool AudioFilePlayer::cutOff() const
{
    return m_playing && m_sink->state() == QAudio::StoppedState;
}

} // namespace pm
