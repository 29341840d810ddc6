/*
 * Encodes interleaved float samples into an audio file. create picks muxer, codec and sample
 * format, opens the encoder and then the file, and writes the header. append converts samples
 * straight into one reusable block; each full block goes through encodeQueued to send, which moves
 * the finished packets to the muxer. finish must come last: it encodes the partial block, drains
 * the encoder and writes the trailer, after which append throws.
 */
#include "Platform/AudioFile/AudioFileWriter.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <vector>

namespace pm {

namespace {

// The sample format is what the encoder takes in, not the depth stored: 24-bit samples are handed
// over as 32-bit integers.
struct CodecChoice {
    const char* muxer;
    AVCodecID codec;
    AVSampleFormat sampleFormat;
};

CodecChoice pcm(const char* muxer, int bits, AVCodecID bits16, AVCodecID bits24, AVCodecID float32 = AV_CODEC_ID_NONE)
{
    if (bits == 16)
        return {muxer, bits16, AV_SAMPLE_FMT_S16};
    if (bits == 24)
        return {muxer, bits24, AV_SAMPLE_FMT_S32};
    // A format that names no float codec, such as AIFF here, falls through to the refusal.
    if (bits == 32 && float32 != AV_CODEC_ID_NONE)
        return {muxer, float32, AV_SAMPLE_FMT_FLT};
    throw AudioFileError(QStringLiteral("%1-bit samples aren't supported in this format").arg(bits));
}

CodecChoice choose(const AudioEncoding& encoding)
{
    const int bits = encoding.bitsPerSample;
    switch (encoding.container) {
    // AAC has no sample depth, so bitsPerSample isn't looked at. FFmpeg's name for the M4A muxer
    // is ipod.
    case AudioEncoding::Container::m4a: return {"ipod", AV_CODEC_ID_AAC, AV_SAMPLE_FMT_FLTP};
    case AudioEncoding::Container::flac:
        if (bits != 16 && bits != 24)
            throw AudioFileError(QStringLiteral("%1-bit samples aren't supported in FLAC").arg(bits));
        return {"flac", AV_CODEC_ID_FLAC, bits == 16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_S32};
    case AudioEncoding::Container::wav:
        return pcm("wav", bits, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S24LE, AV_CODEC_ID_PCM_F32LE);
    case AudioEncoding::Container::aiff:
        return pcm("aiff", bits, AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_PCM_S24BE);
    case AudioEncoding::Container::caf:
        return pcm("caf", bits, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_NONE);
    }
    throw AudioFileError(AVERROR(EINVAL));
}

// PCM encoders take any number of samples per frame; a block keeps packets small.
constexpr int kPCMFrameSize = 4096;

} // namespace

// Between calls of append, queued is below frameSize, since a block is sent as soon as it is full.
// nextPTS counts samples per channel, as the encoder's time base is one sample.
struct AudioFileWriter::State {
    AV::Output output;
    AV::Codec encoder;
    AV::Resampler resampler;
    AV::Frame frame;                  // the block being filled, in the encoder's sample format
    AV::Packet packet;
    AVStream* stream = nullptr;
    int channels = 1;
    int frameSize = kPCMFrameSize;
    int queued = 0;                   // samples of `frame` filled so far
    qint64 nextPTS = 0;
    bool finished = false;
    std::vector<uint8_t*> planes;     // where the next samples go in each plane of `frame`
};

namespace {

AV::Codec openEncoder(const CodecChoice& choice, const AudioEncoding& encoding, bool globalHeader)
{
    const AVCodec* codec = avcodec_find_encoder(choice.codec);
    if (!codec)
        throw AudioFileError(AVERROR_ENCODER_NOT_FOUND);
    AV::Codec context(avcodec_alloc_context3(codec));
    if (!context)
        throw AudioFileError(AVERROR(ENOMEM));
    context->sample_fmt = choice.sampleFormat;
    context->sample_rate = encoding.sampleRate;
    context->time_base = AVRational{1, encoding.sampleRate};
    av_channel_layout_default(&context->ch_layout, encoding.channels);
    if (choice.codec == AV_CODEC_ID_AAC)
        context->bit_rate = encoding.bitRate;
    // The 32-bit format alone doesn't say how many bits count; this tells the encoder that 24 do.
    if (encoding.bitsPerSample == 24 && choice.sampleFormat == AV_SAMPLE_FMT_S32)
        context->bits_per_raw_sample = 24;
    // Some containers, MP4 among them, keep the codec's setup in their own header rather than in
    // the packets. The encoder has to know this before it is opened.
    if (globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AV::Dictionary options;
    if (choice.codec == AV_CODEC_ID_AAC && encoding.quickCoder)
        options.set("aac_coder", "fast");
    AV::check(avcodec_open2(context.get(), codec, options.address()));
    return context;
}

AV::Resampler makeResampler(const AVCodecContext* encoder)
{
    SwrContext* raw = nullptr;
    // This FFmpeg's prototype takes the layouts without const; they are only read.
    auto* layout = const_cast<AVChannelLayout*>(&encoder->ch_layout);
    // The output's description comes first, then the input's. Layout and rate are the same on both
    // sides, which append relies on when it expects as many samples out as it put in.
    AV::check(swr_alloc_set_opts2(&raw, layout, encoder->sample_fmt, encoder->sample_rate,
                                  layout, AV_SAMPLE_FMT_FLT, encoder->sample_rate, 0, nullptr));
    AV::Resampler resampler(raw);
    AV::check(swr_init(resampler.get()));
    return resampler;
}

} // namespace

AudioFileWriter::AudioFileWriter(std::unique_ptr<State> state) : m_state(std::move(state)) {}
AudioFileWriter::AudioFileWriter(AudioFileWriter&&) noexcept = default;
AudioFileWriter& AudioFileWriter::operator=(AudioFileWriter&&) noexcept = default;
// A writer dropped before finish closes its file without a trailer, and the samples still queued
// are lost.
AudioFileWriter::~AudioFileWriter() = default;

AudioFileWriter AudioFileWriter::create(const QString& path, const AudioEncoding& encoding)
{
    // The rate becomes the denominator of the time base, so 0 has to be refused before the encoder
    // is set up.
    if (encoding.sampleRate <= 0 || encoding.channels <= 0)
        throw AudioFileError(AVERROR(EINVAL));
    AV::quietLogs();
    const CodecChoice choice = choose(encoding);
    auto state = std::make_unique<State>();
    const QByteArray name = path.toUtf8();
    AVFormatContext* raw = nullptr;
    AV::check(avformat_alloc_output_context2(&raw, nullptr, choice.muxer, name.constData()));
    state->output.reset(raw);
    state->encoder = openEncoder(choice, encoding, state->output->oformat->flags & AVFMT_GLOBALHEADER);
    state->stream = avformat_new_stream(state->output.get(), nullptr);
    if (!state->stream)
        throw AudioFileError(AVERROR(ENOMEM));
    // The parameters are copied after the encoder was opened, because opening fills in its frame
    // size and setup data.
    AV::check(avcodec_parameters_from_context(state->stream->codecpar, state->encoder.get()));
    state->stream->time_base = state->encoder->time_base;
    // Opening for writing empties an existing file. It comes after the encoder has accepted the
    // settings, so a refused encoding leaves the file at the path as it was.
    AV::check(avio_open(&state->output->pb, name.constData(), AVIO_FLAG_WRITE));
    AV::Dictionary options;
    if (encoding.container == AudioEncoding::Container::m4a) {
        // The edit list that takes off the priming and padding counts in the movie's clock: at
        // the muxer's default of 1/1000 s the length would read back rounded to milliseconds.
        options.set("movie_timescale", QByteArray::number(encoding.sampleRate).constData());
        // The muxer moves the movie box to the front while writing the trailer, so this work falls
        // in finish.
        if (encoding.moovFirst)
            options.set("movflags", "faststart");
        if (encoding.creationTime) {
            const QByteArray time = encoding.creationTime->toUTC().toString(Qt::ISODateWithMs).toUtf8();
            AV::check(av_dict_set(&state->output->metadata, "creation_time", time.constData(), 0));
        }
    }
    AV::check(avformat_write_header(state->output.get(), options.address()));
    state->resampler = makeResampler(state->encoder.get());
    state->channels = encoding.channels;
    // An encoder with a fixed frame size dictates the block, for example 1024 samples for AAC; PCM
    // keeps 4096.
    if (state->encoder->frame_size > 0 && !(state->encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        state->frameSize = state->encoder->frame_size;
    state->frame = AV::makeFrame();
    AVFrame* frame = state->frame.get();
    frame->format = state->encoder->sample_fmt;
    frame->sample_rate = state->encoder->sample_rate;
    frame->nb_samples = state->frameSize;
    AV::check(av_channel_layout_copy(&frame->ch_layout, &state->encoder->ch_layout));
    AV::check(av_frame_get_buffer(frame, 0));
    // Planar formats have one plane per channel, packed ones a single plane: stereo AAC needs two
    // pointers, stereo 16-bit WAV one.
    state->planes.resize(size_t(av_sample_fmt_is_planar(state->encoder->sample_fmt) ? encoding.channels : 1));
    state->packet = AV::makePacket();
    return AudioFileWriter(std::move(state));
}

void AudioFileWriter::append(const float* samples, qint64 frames)
{
    if (m_state->finished)
        throw AudioFileError(QStringLiteral("the file is already complete"));
    State& s = *m_state;
    // FFmpeg keeps a write error and writes nothing more: what is appended later would be
    // taken below and lost without a word.
    if (s.output->pb && s.output->pb->error < 0)
        throw AudioFileError(s.output->pb->error);
    // Converted straight into the block the encoder gets next: no queue in between, no new
    // buffer for each block.
    AVFrame* frame = s.frame.get();
    const bool planar = av_sample_fmt_is_planar(s.encoder->sample_fmt);
    // Stereo 16-bit packed samples take 2 * 2 = 4 bytes per frame; planar float takes 4 bytes in
    // each plane, whatever the channel count.
    const int bytesPerFrame = av_get_bytes_per_sample(s.encoder->sample_fmt) * (planar ? 1 : s.channels);
    for (qint64 done = 0; done < frames;) {
        if (s.queued == 0) {
            // The encoder may still hold the block last sent; then it gets a new one.
            frame->nb_samples = s.frameSize;
            // A new buffer is sized by nb_samples, which encodeQueued may have lowered for a short
            // block, so the full size is restored first.
            AV::check(av_frame_make_writable(frame));
        }
        // With blocks of 1024, 1000 samples queued and 100 appended, the first round takes 24 and
        // sends the block, and the second puts 76 into the next.
        const int count = int(std::min<qint64>(s.frameSize - s.queued, frames - done));
        // The pointers are worked out anew each round, since the block may have a new buffer.
        // extended_data also reaches planes beyond the eight that data has room for.
        for (size_t plane = 0; plane < s.planes.size(); ++plane)
            s.planes[plane] = frame->extended_data[plane] + qsizetype(s.queued) * bytesPerFrame;
        const uint8_t* in = reinterpret_cast<const uint8_t*>(samples + done * s.channels);
        const int converted = swr_convert(s.resampler.get(), s.planes.data(), count, &in, count);
        AV::check(converted);
        // Only the sample format changes: the resampler keeps nothing back.
        if (converted != count)
            throw AudioFileError(AVERROR_BUG);
        s.queued += count;
        done += count;
        if (s.queued == s.frameSize)
            encodeQueued();
    }
}

void AudioFileWriter::encodeQueued()
{
    State& s = *m_state;
    if (s.queued == 0)
        return;
    AVFrame* frame = s.frame.get();
    frame->nb_samples = s.queued;
    frame->pts = s.nextPTS;
    s.nextPTS += s.queued;
    // Emptied before sending, so a block whose sending throws isn't sent again later.
    s.queued = 0;
    send(frame);
}

void AudioFileWriter::send(const AVFrame* frame)
{
    State& s = *m_state;
    // A null frame tells the encoder that no more will come, and it then gives out what it still
    // holds.
    AV::check(avcodec_send_frame(s.encoder.get(), frame));
    for (;;) {
        const int result = avcodec_receive_packet(s.encoder.get(), s.packet.get());
        // EAGAIN means the encoder wants more input, EOF that it is drained. Taking every ready
        // packet before returning leaves it able to accept the next frame.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        AV::check(result);
        // The muxer may have chosen another time base for the stream when the header was written.
        av_packet_rescale_ts(s.packet.get(), s.encoder->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, ready for the next
        // round.
        AV::check(av_interleaved_write_frame(s.output.get(), s.packet.get()));
    }
}

void AudioFileWriter::flush()
{
    State& s = *m_state;
    // After finish the file is closed and its pointer null, so it must not be reached below.
    if (s.finished)
        return;
    // Only codecs that take any block size can encode a partial block now; for the others a short
    // block may come only at the very end, so it stays queued until finish.
    if (s.encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
        encodeQueued();
    // One stream: the muxer passes each packet on at once, so only the file's buffer holds any.
    avio_flush(s.output->pb);
    if (s.output->pb->error < 0)
        throw AudioFileError(s.output->pb->error);
}

void AudioFileWriter::finish()
{
    if (m_state->finished)
        return;
    // Set before the work, so after a failure a second call does nothing and append is refused.
    m_state->finished = true;
    encodeQueued();
    send(nullptr);
    AV::check(av_write_trailer(m_state->output.get()));
    // Closing writes out the last buffered bytes and reports a write error, which the deleter
    // would ignore. It also clears the pointer, so the deleter doesn't close the file again.
    AV::check(avio_closep(&m_state->output->pb));
}

} // namespace pm
