/*
 * Reads one audio track, the one FFmpeg rates best, through a demuxer and a decoder kept together
 * in State. Seeking first asks the decoder to jump; where it can't, or where a read finds that the
 * jump landed wrongly, the file is opened anew and decoded from its start up to the wanted frame.
 * The length is measured at the first opening and handed on to later ones. read, decode and
 * decodeNext all advance the same position.
 */
#include "Platform/AudioFile/AudioFile.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioTrackDecoder.h"
#include "Platform/AudioFile/StreamLengths.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <optional>

namespace pm {

// Replaced as a whole when the file is reopened, so the flags start over with the new stream.
// Members are destroyed in reverse order, the decoder before its input.
struct AudioFile::State {
    QString path;
    AV::Input input;
    std::optional<AudioTrackDecoder> track;
    bool started = false;   // the stream was read or sought since it was opened
    bool ended = false;     // decodeNext reached the end
    qint64 length = 0;      // frames
};

namespace {

AudioFile::Format formatOf(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_AAC: return AudioFile::Format::aac;
    case AV_CODEC_ID_ALAC: return AudioFile::Format::alac;
    case AV_CODEC_ID_FLAC: return AudioFile::Format::flac;
    case AV_CODEC_ID_MP3: return AudioFile::Format::mp3;
    case AV_CODEC_ID_OPUS: return AudioFile::Format::opus;
    case AV_CODEC_ID_VORBIS: return AudioFile::Format::vorbis;
    default:
        // FFmpeg numbers its PCM codecs from the first audio id up to the first ADPCM one.
        if (codec >= AV_CODEC_ID_FIRST_AUDIO && codec < AV_CODEC_ID_ADPCM_IMA_QT)
            return AudioFile::Format::linearPCM;
        return AudioFile::Format::other;
    }
}

// Linear PCM packets are cut at whole frames of one rate, so their times are exact too.
bool placedByTime(const AVFormatContext* input, int stream)
{
    return StreamLengths::timelined(input)
        || formatOf(input->streams[stream]->codecpar->codec_id) == AudioFile::Format::linearPCM;
}

} // namespace

AudioFile::AudioFile(std::unique_ptr<State> state) : m_state(std::move(state)) {}
// These are defaulted here because destroying State needs its full definition. A moved-from file
// has no state and may only be assigned to or destroyed.
AudioFile::AudioFile(AudioFile&&) noexcept = default;
AudioFile& AudioFile::operator=(AudioFile&&) noexcept = default;
AudioFile::~AudioFile() = default;

AudioFile AudioFile::open(const QString& path) { return AudioFile(opened(path, std::nullopt)); }

std::unique_ptr<AudioFile::State> AudioFile::opened(const QString& path, std::optional<qint64> length)
{
    auto state = std::make_unique<State>();
    state->path = path;
    state->input = AV::openInput(path);
    const int stream = av_find_best_stream(state->input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AV::check(stream);
    // A known length is passed in on reopening, which spares measuring the file a second time.
    state->length = length ? *length : StreamLengths::length(state->input.get(), path, stream);
    state->track.emplace(state->input.get(), stream, state->length, placedByTime(state->input.get(), stream));
    return state;
}

qint64 AudioFile::frameCount() const { return m_state->length; }
int AudioFile::sampleRate() const { return m_state->track->sampleRate(); }
int AudioFile::channels() const { return m_state->track->channels(); }

AudioFile::Format AudioFile::format() const
{
    return formatOf(m_state->input->streams[m_state->track->stream()]->codecpar->codec_id);
}

const AVChannelLayout& AudioFile::channelLayout() const { return m_state->track->layout(); }

void AudioFile::seek(qint64 frame)
{
    if (m_state->track->seek(m_state->input.get(), frame))
        m_state->started = true;
    else
        readFromStart(frame);
}

qint64 AudioFile::read(float* samples, qint64 frames)
{
    m_state->started = true;
    qint64 got = m_state->track->read(m_state->input.get(), samples, frames);
    // A short read is either the end or a seek that missed. After a miss the rest is read from a
    // fresh start: with 1000 of 4800 frames got, the other 3800 go in behind them, 1000 *
    // channels() floats on.
    while (got < frames && m_state->track->misplaced()) {
        readFromStart(m_state->track->target());
        // The reopened state begins with this flag off, and the next line reads from it.
        m_state->started = true;
        got += m_state->track->read(m_state->input.get(), samples + got * channels(), frames - got);
    }
    return got;
}

// Only a stream read from its beginning has its priming taken off exactly: a file already
// read is opened anew, and the frames before `frame` are decoded and dropped.
void AudioFile::readFromStart(qint64 frame)
{
    if (m_state->started) {
        std::unique_ptr<State> state = opened(m_state->path, m_state->length);
        // Readers hold buffers made for the shape they were told: a file that changed on disk
        // since is refused rather than read in another.
        if (state->track->sampleRate() != sampleRate()
            || av_channel_layout_compare(&state->track->layout(), &channelLayout()) != 0)
            throw AudioFileError(AVERROR_INVALIDDATA);
        // The old state is replaced only now, so a failed reopening or a changed shape leaves it
        // in place.
        m_state = std::move(state);
    }
    m_state->track->skipTo(frame);
}

void AudioFile::decode(const std::function<void(const float*, qint64)>& receive)
{
    constexpr qint64 kPiece = 32768;
    std::vector<float> piece(size_t(kPiece) * size_t(channels()));
    // The loop ends at the first read of 0 frames; a shorter piece before that is still handed on.
    while (const qint64 frames = read(piece.data(), kPiece))
        receive(piece.data(), frames);
}

bool AudioFile::decodeNext(const std::function<void(const float*, qint64)>& receive)
{
    if (m_state->ended)
        return false;
    m_state->started = true;
    // The end is remembered, so that later calls return false without asking the demuxer again.
    m_state->ended = !AudioTrackDecoder::decodeNext(m_state->input.get(), std::span(&*m_state->track, 1),
                                                    [&](size_t, const float* samples, qint64 frames) { receive(samples, frames); });
    return !m_state->ended;
}

std::vector<float> AudioFile::decodeAll()
{
    std::vector<float> samples;
    // The length only sizes the buffer, which still grows if more is decoded. A negative length
    // would turn into a huge size_t, hence the floor of 0.
    samples.reserve(size_t(std::max<qint64>(m_state->length, 0)) * size_t(channels()));
    decode([&](const float* data, qint64 frames) { samples.insert(samples.end(), data, data + frames * channels()); });
    return samples;
}

} // namespace pm
