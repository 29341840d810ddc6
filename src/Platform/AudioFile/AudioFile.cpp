#include "Platform/AudioFile/AudioFile.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <limits>

namespace pm {

struct AudioFile::State {
    AV::Input input;
    AV::Codec decoder;
    int stream = -1;
    qint64 frames = 0;
};

namespace {

void check(int result)
{
    if (result < 0)
        throw AudioFileError(result);
}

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
        if (codec >= AV_CODEC_ID_FIRST_AUDIO && codec < AV_CODEC_ID_ADPCM_IMA_QT)
            return AudioFile::Format::linearPCM;
        return AudioFile::Format::other;
    }
}

// The demuxer has already applied the edit list to the stream's duration; the decoder
// drops the priming it announces, so the duration in sample frames is the audible length.
qint64 framesOf(const AVFormatContext* input, const AVStream* stream, int rate)
{
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        return av_rescale_q(input->duration, AV_TIME_BASE_Q, AVRational{1, rate});
    return 0;
}

AV::Codec openDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        throw AudioFileError(AVERROR_DECODER_NOT_FOUND);
    AV::Codec context(avcodec_alloc_context3(codec));
    if (!context)
        throw AudioFileError(AVERROR(ENOMEM));
    check(avcodec_parameters_to_context(context.get(), stream->codecpar));
    context->pkt_timebase = stream->time_base;
    check(avcodec_open2(context.get(), codec, nullptr));
    return context;
}

AV::Resampler makeResampler(const AVFrame* frame, const AVChannelLayout& target)
{
    SwrContext* raw = nullptr;
    // This FFmpeg's prototype takes the layouts without const; they are only read.
    auto* layout = const_cast<AVChannelLayout*>(&frame->ch_layout);
    check(swr_alloc_set_opts2(&raw, const_cast<AVChannelLayout*>(&target), AV_SAMPLE_FMT_FLT, frame->sample_rate,
                              layout, AVSampleFormat(frame->format), frame->sample_rate, 0,
                              nullptr));
    AV::Resampler resampler(raw);
    check(swr_init(resampler.get()));
    return resampler;
}

// Converts each decoded frame to interleaved float in the stream's channel layout, so
// that readers always get the channel count the file reported, even when a frame's own
// layout differs (a resampler is made for each new frame shape).
class FloatConverter {
public:
    explicit FloatConverter(const AVChannelLayout& target) { check(av_channel_layout_copy(&m_target, &target)); }
    FloatConverter(const FloatConverter&) = delete;
    FloatConverter& operator=(const FloatConverter&) = delete;
    // The layouts are its own copies (a custom layout allocates).
    ~FloatConverter()
    {
        av_channel_layout_uninit(&m_layout);
        av_channel_layout_uninit(&m_target);
    }

    void convert(const AVFrame* frame, const std::function<void(const float*, qint64)>& receive)
    {
        if (!m_resampler || !sameShape(frame))
            reset(frame);
        m_buffer.resize(size_t(frame->nb_samples) * size_t(m_target.nb_channels));
        auto* out = reinterpret_cast<uint8_t*>(m_buffer.data());
        const int done = swr_convert(m_resampler.get(), &out, frame->nb_samples,
                                     const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        check(done);
        if (done > 0)
            receive(m_buffer.data(), done);
    }

private:
    bool sameShape(const AVFrame* frame) const
    {
        return frame->format == m_format && frame->sample_rate == m_rate
            && av_channel_layout_compare(&frame->ch_layout, &m_layout) == 0;
    }

    void reset(const AVFrame* frame)
    {
        m_resampler = makeResampler(frame, m_target);
        m_format = frame->format;
        m_rate = frame->sample_rate;
        av_channel_layout_uninit(&m_layout);
        check(av_channel_layout_copy(&m_layout, &frame->ch_layout));
    }

    AV::Resampler m_resampler;
    int m_format = -1;
    int m_rate = 0;
    AVChannelLayout m_layout{};
    AVChannelLayout m_target{};
    std::vector<float> m_buffer;
};

} // namespace

AudioFile::AudioFile(std::unique_ptr<State> state) : m_state(std::move(state)) {}
AudioFile::AudioFile(AudioFile&&) noexcept = default;
AudioFile& AudioFile::operator=(AudioFile&&) noexcept = default;
AudioFile::~AudioFile() = default;

AudioFile AudioFile::open(const QString& path)
{
    AV::quietLogs();
    auto state = std::make_unique<State>();
    AVFormatContext* raw = nullptr;
    const QByteArray name = path.toUtf8();
    check(avformat_open_input(&raw, name.constData(), nullptr, nullptr));
    state->input.reset(raw);
    check(avformat_find_stream_info(state->input.get(), nullptr));
    state->stream = av_find_best_stream(state->input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    check(state->stream);
    const AVStream* stream = state->input->streams[state->stream];
    if (stream->codecpar->sample_rate <= 0 || stream->codecpar->ch_layout.nb_channels <= 0)
        throw AudioFileError(AVERROR_INVALIDDATA);
    state->decoder = openDecoder(stream);
    state->frames = framesOf(state->input.get(), stream, stream->codecpar->sample_rate);
    return AudioFile(std::move(state));
}

qint64 AudioFile::frameCount() const { return m_state->frames; }

int AudioFile::sampleRate() const { return m_state->input->streams[m_state->stream]->codecpar->sample_rate; }

int AudioFile::channels() const
{
    return m_state->input->streams[m_state->stream]->codecpar->ch_layout.nb_channels;
}

AudioFile::Format AudioFile::format() const
{
    return formatOf(m_state->input->streams[m_state->stream]->codecpar->codec_id);
}

void AudioFile::decode(const std::function<void(const float*, qint64)>& receive)
{
    AVCodecContext* decoder = m_state->decoder.get();
    const AV::Packet packet = AV::makePacket();
    const AV::Frame frame = AV::makeFrame();
    FloatConverter converter(m_state->input->streams[m_state->stream]->codecpar->ch_layout);
    // The decoder drops the priming but not the encoder's padding after the last frame:
    // the pieces are cut at the length the container gives.
    qint64 remaining = m_state->frames > 0 ? m_state->frames : std::numeric_limits<qint64>::max();
    const auto cut = [&](const float* samples, qint64 frames) {
        const qint64 kept = std::min(frames, remaining);
        remaining -= kept;
        if (kept > 0)
            receive(samples, kept);
    };
    const auto drain = [&] {
        for (;;) {
            const int result = avcodec_receive_frame(decoder, frame.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            check(result);
            converter.convert(frame.get(), cut);
            av_frame_unref(frame.get());
        }
    };
    for (;;) {
        const int read = av_read_frame(m_state->input.get(), packet.get());
        if (read == AVERROR_EOF)
            break;
        check(read);
        if (packet->stream_index == m_state->stream) {
            const int sent = avcodec_send_packet(decoder, packet.get());
            av_packet_unref(packet.get());
            if (sent != AVERROR_INVALIDDATA)
                check(sent);
            drain();
        } else {
            av_packet_unref(packet.get());
        }
    }
    check(avcodec_send_packet(decoder, nullptr));
    drain();
}

std::vector<float> AudioFile::decodeAll()
{
    std::vector<float> samples;
    samples.reserve(size_t(std::max<qint64>(frameCount(), 0)) * size_t(channels()));
    decode([&](const float* data, qint64 frames) { samples.insert(samples.end(), data, data + frames * channels()); });
    return samples;
}

} // namespace pm
