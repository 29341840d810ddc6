#include "Platform/AudioFile/AudioTrackDecoder.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/StreamLengths.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <QScopeGuard>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace pm {

namespace {

AV::Codec openDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        throw AudioFileError(AVERROR_DECODER_NOT_FOUND);
    AV::Codec context(avcodec_alloc_context3(codec));
    if (!context)
        throw AudioFileError(AVERROR(ENOMEM));
    AV::check(avcodec_parameters_to_context(context.get(), stream->codecpar));
    context->pkt_timebase = stream->time_base;
    // Decoders refuse damaged settings with whatever number comes to hand (AAC's a bare -1,
    // which reads as "Operation not permitted").
    const int opened = avcodec_open2(context.get(), codec, nullptr);
    if (opened == AVERROR(ENOMEM))
        throw AudioFileError(opened);
    if (opened < 0)
        throw AudioFileError::damagedSettings();
    return context;
}

// A packet or frame the decoder refuses is lost alone, whatever the refusal's number: only a
// lack of memory ends the decoding.
bool refused(int result)
{
    if (result == AVERROR(ENOMEM))
        throw AudioFileError(result);
    return result < 0;
}

// The highest rate audio is made at (DXD and decoded DSD128 lie below it). Readers resample what
// they decode, and a resampler's filter grows with the ratio of the rates: one for a rate far
// beyond this takes minutes to set up.
constexpr int kHighestRate = 768000;

AV::Resampler makeResampler(const AVFrame* frame, const AVChannelLayout& target, int targetRate)
{
    SwrContext* raw = nullptr;
    // This FFmpeg's prototype takes the layouts without const; they are only read.
    auto* layout = const_cast<AVChannelLayout*>(&frame->ch_layout);
    AV::check(swr_alloc_set_opts2(&raw, const_cast<AVChannelLayout*>(&target), AV_SAMPLE_FMT_FLT, targetRate, layout,
                                  AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr));
    AV::Resampler resampler(raw);
    AV::check(swr_init(resampler.get()));
    return resampler;
}

// Converts each decoded frame to interleaved float in the layout and at the rate the stream
// reported when it was opened, so that readers always get what they were promised, even when
// the frames change shape within the file (a resampler is made for each new frame shape).
// Hands out only what its own buffer holds, during the call that converted it.
class FloatConverter {
public:
    FloatConverter(const AVChannelLayout& target, int rate) : m_targetRate(rate)
    {
        AV::check(av_channel_layout_copy(&m_target, &target));
    }
    FloatConverter(const FloatConverter&) = delete;
    FloatConverter& operator=(const FloatConverter&) = delete;
    // The layouts are its own copies (a custom layout allocates).
    ~FloatConverter()
    {
        av_channel_layout_uninit(&m_layout);
        av_channel_layout_uninit(&m_target);
    }

    const AVChannelLayout& layout() const { return m_target; }
    int rate() const { return m_targetRate; }

    void convert(const AVFrame* frame, const AudioTrackDecoder::Receive& receive)
    {
        if (!m_resampler || !sameShape(frame)) {
            flush(receive);
            reset(frame);
        }
        run(frame->extended_data, frame->nb_samples, receive);
    }

    // What the resampler holds back is handed out: at a change of shape and at the end.
    void flush(const AudioTrackDecoder::Receive& receive)
    {
        if (m_resampler)
            run(nullptr, 0, receive);
    }

    // After a seek: what the resampler held back belongs to the audio before it.
    void drop() { m_resampler.reset(); }

private:
    void run(const uint8_t* const* input, int frames, const AudioTrackDecoder::Receive& receive)
    {
        const int room = swr_get_out_samples(m_resampler.get(), frames);
        AV::check(room);
        if (room == 0)
            return;
        m_buffer.resize(size_t(room) * size_t(m_target.nb_channels));
        auto* out = reinterpret_cast<uint8_t*>(m_buffer.data());
        // This FFmpeg's prototype takes the input without const; it is only read.
        const int done = swr_convert(m_resampler.get(), &out, room, const_cast<const uint8_t**>(input), frames);
        AV::check(done);
        if (done > room)
            throw AudioFileError(AVERROR_BUG);
        if (done > 0)
            receive(m_buffer.data(), done);
    }

    bool sameShape(const AVFrame* frame) const
    {
        return frame->format == m_format && frame->sample_rate == m_rate
            && av_channel_layout_compare(&frame->ch_layout, &m_layout) == 0;
    }

    void reset(const AVFrame* frame)
    {
        if (frame->sample_rate > kHighestRate)
            throw AudioFileError(AVERROR_INVALIDDATA);
        m_resampler = makeResampler(frame, m_target, m_targetRate);
        m_format = frame->format;
        m_rate = frame->sample_rate;
        av_channel_layout_uninit(&m_layout);
        AV::check(av_channel_layout_copy(&m_layout, &frame->ch_layout));
    }

    AV::Resampler m_resampler;
    int m_format = -1;
    int m_rate = 0;
    AVChannelLayout m_layout{};
    AVChannelLayout m_target{};
    int m_targetRate = 0;
    std::vector<float> m_buffer;
};

// Decoders need some audio before a position to give it exactly: AAC overlaps each block with
// the one before, MP3 reaches back into earlier frames for its bits.
constexpr qint64 kSeekPreroll = 8192;

} // namespace

struct AudioTrackDecoder::State {
    AVStream* stream = nullptr;
    AV::Codec decoder;
    AV::Frame frame;
    AV::Packet packet;   // what decodeNext reads into, when this is the first track
    FloatConverter converter;
    std::optional<qint64> length;    // the frames handed out from the first; none: all there are
    bool placedByTime = false;       // the packets' times place the decoded audio
    qint64 remaining = 0;
    qint64 origin = 0;               // the stream's timestamp of its first audible frame
    qint64 target = 0;               // the first frame handed out; those before only prime the decoder
    std::optional<qint64> next = 0;  // the frame of the next decoded sample; none until a seek's first frame
    bool misplaced = false;          // a seek landed where its frames can't be placed
    bool ended = false;              // the decoder has had the end of the stream
    bool decodedAny = false;         // the decoder has given a frame
    bool refusedAny = false;         // the decoder has refused a packet or a frame
    std::vector<float> ahead;        // decoded beyond what a read asked for, interleaved
    qint64 aheadAt = 0;              // frames of `ahead` already handed out

    // The stream's shape as opened is what readers get, whatever the demuxer says later.
    explicit State(AVStream* s) : stream(s), converter(s->codecpar->ch_layout, s->codecpar->sample_rate) {}
};

AudioTrackDecoder::AudioTrackDecoder(const AVFormatContext* input, int stream, std::optional<qint64> length,
                                     bool placedByTime)
{
    AVStream* s = input->streams[stream];
    if (s->codecpar->sample_rate <= 0 || s->codecpar->sample_rate > kHighestRate || s->codecpar->ch_layout.nb_channels <= 0)
        throw AudioFileError(AVERROR_INVALIDDATA);
    m_state = std::make_unique<State>(s);
    m_state->decoder = openDecoder(s);
    m_state->frame = AV::makeFrame();
    m_state->packet = AV::makePacket();
    m_state->length = length;
    m_state->placedByTime = placedByTime;
    m_state->remaining = length ? std::max<qint64>(*length, 0) : std::numeric_limits<qint64>::max();
    m_state->origin = StreamLengths::origin(s);
}

AudioTrackDecoder::AudioTrackDecoder(AudioTrackDecoder&&) noexcept = default;
AudioTrackDecoder& AudioTrackDecoder::operator=(AudioTrackDecoder&&) noexcept = default;
AudioTrackDecoder::~AudioTrackDecoder() = default;

int AudioTrackDecoder::stream() const { return m_state->stream->index; }
int AudioTrackDecoder::sampleRate() const { return m_state->converter.rate(); }
int AudioTrackDecoder::channels() const { return m_state->converter.layout().nb_channels; }
const AVChannelLayout& AudioTrackDecoder::layout() const { return m_state->converter.layout(); }
qint64 AudioTrackDecoder::frameCount() const { return m_state->length.value_or(0); }

void AudioTrackDecoder::decode(const AVPacket* packet, const Receive& receive)
{
    if (refused(avcodec_send_packet(m_state->decoder.get(), packet)))
        m_state->refusedAny = true;
    drain(receive);
}

void AudioTrackDecoder::drain(const Receive& receive)
{
    State& s = *m_state;
    // Positions count converted frames, at the rate readers get.
    const Receive handOn = [&](const float* samples, qint64 frames) {
        const qint64 first = *s.next;
        *s.next += frames;
        hand(samples, frames, first, receive);
    };
    for (;;) {
        const int result = avcodec_receive_frame(s.decoder.get(), s.frame.get());
        if (result == AVERROR_EOF && s.refusedAny && !s.decodedAny)
            throw AudioFileError::damagedFrames();
        if (result == AVERROR_EOF && s.next && !s.misplaced)
            s.converter.flush(handOn);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        // A damaged packet, such as the piece of a frame a crash left at the end of a track,
        // loses its own audio only, as at sending.
        if (refused(result)) {
            s.refusedAny = true;
            return;
        }
        s.decodedAny = true;
        const auto release = qScopeGuard([&] { av_frame_unref(s.frame.get()); });
        if (!s.next && !place(s.frame.get()))
            continue;
        if (s.misplaced)
            continue;
        s.converter.convert(s.frame.get(), handOn);
    }
}

void AudioTrackDecoder::hand(const float* samples, qint64 frames, qint64 first, const Receive& receive)
{
    State& s = *m_state;
    const qint64 skipped = std::clamp(s.target - first, qint64(0), frames);
    // The decoder drops the priming but not the encoder's padding after the last frame: the
    // pieces are cut at the length given.
    const qint64 kept = std::min(frames - skipped, s.remaining);
    s.remaining -= kept;
    if (kept > 0)
        receive(samples + skipped * channels(), kept);
}

// The first frame after a seek says by its time where the decoded audio is; without a time,
// or landing after the target, it can't be placed.
bool AudioTrackDecoder::place(const AVFrame* frame)
{
    State& s = *m_state;
    const int64_t time = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    if (time == AV_NOPTS_VALUE) {
        s.misplaced = true;
        return false;
    }
    const qint64 first = av_rescale_q(time - s.origin, s.stream->time_base, AVRational{1, sampleRate()});
    if (first > s.target) {
        s.misplaced = true;
        return false;
    }
    s.next = first;
    return true;
}

bool AudioTrackDecoder::seek(AVFormatContext* input, qint64 frame)
{
    State& s = *m_state;
    const qint64 target = std::max<qint64>(frame, 0);
    const bool pastTheEnd = s.length && target >= *s.length;
    if ((target <= kSeekPreroll || !s.placedByTime) && !pastTheEnd)
        return false;
    if (!pastTheEnd) {
        const qint64 timestamp =
            s.origin + av_rescale_q(target - kSeekPreroll, AVRational{1, sampleRate()}, s.stream->time_base);
        // A stream that can't seek is read from its start instead.
        if (avformat_seek_file(input, s.stream->index, std::numeric_limits<int64_t>::min(), timestamp, timestamp, 0) < 0)
            return false;
        avcodec_flush_buffers(s.decoder.get());
        s.converter.drop();
    }
    s.target = target;
    s.remaining = pastTheEnd ? 0 : s.length ? *s.length - target : std::numeric_limits<qint64>::max();
    s.next.reset();
    s.misplaced = false;
    s.ended = pastTheEnd;
    s.ahead.clear();
    s.aheadAt = 0;
    return true;
}

void AudioTrackDecoder::skipTo(qint64 frame)
{
    State& s = *m_state;
    s.target = std::max<qint64>(frame, 0);
    if (s.length)
        s.remaining = std::max<qint64>(*s.length - s.target, 0);
}

bool AudioTrackDecoder::misplaced() const { return m_state->misplaced; }
qint64 AudioTrackDecoder::target() const { return m_state->target; }

qint64 AudioTrackDecoder::read(AVFormatContext* input, float* samples, qint64 frames)
{
    State& s = *m_state;
    const int width = channels();
    const qint64 waiting = qint64(s.ahead.size()) / width - s.aheadAt;
    qint64 got = std::min(waiting, frames);
    std::copy_n(s.ahead.begin() + s.aheadAt * width, got * width, samples);
    s.aheadAt += got;
    if (s.aheadAt * width == qint64(s.ahead.size())) {
        s.ahead.clear();
        s.aheadAt = 0;
    }
    const Receive keep = [&](const float* decoded, qint64 count) {
        const qint64 taken = std::min(count, frames - got);
        std::copy_n(decoded, taken * width, samples + got * width);
        got += taken;
        s.ahead.insert(s.ahead.end(), decoded + taken * width, decoded + count * width);
    };
    while (got < frames && !s.ended && !s.misplaced)
        decodeNextPacket(input, keep);
    return got;
}

void AudioTrackDecoder::decodeNextPacket(AVFormatContext* input, const Receive& receive)
{
    State& s = *m_state;
    const int result = av_read_frame(input, s.packet.get());
    if (result == AVERROR_EOF) {
        s.ended = true;
        decode(nullptr, receive);
        return;
    }
    AV::check(result);
    const auto release = qScopeGuard([&] { av_packet_unref(s.packet.get()); });
    if (s.packet->stream_index == s.stream->index)
        decode(s.packet.get(), receive);
}

void AudioTrackDecoder::decodeAll(AVFormatContext* input, std::span<AudioTrackDecoder> tracks,
                                  const ReceiveTrack& receive)
{
    while (decodeNext(input, tracks, receive)) {
    }
}

bool AudioTrackDecoder::decodeNext(AVFormatContext* input, std::span<AudioTrackDecoder> tracks,
                                   const ReceiveTrack& receive)
{
    const auto receiverOf = [&](size_t track) {
        return [&receive, track](const float* samples, qint64 frames) { receive(track, samples, frames); };
    };
    if (tracks.empty())
        return false;
    AVPacket* packet = tracks.front().m_state->packet.get();
    const int read = av_read_frame(input, packet);
    if (read == AVERROR_EOF) {
        for (size_t track = 0; track < tracks.size(); ++track)
            tracks[track].decode(nullptr, receiverOf(track));
        return false;
    }
    AV::check(read);
    for (size_t track = 0; track < tracks.size(); ++track) {
        if (tracks[track].stream() == packet->stream_index)
            tracks[track].decode(packet, receiverOf(track));
    }
    av_packet_unref(packet);
    return true;
}

} // namespace pm
