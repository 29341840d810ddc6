/*
 * Encodes a one-second test film into an mp4 file through FFmpeg's C interface. writeMovie opens
 * the muxer first, because its flags decide how the encoders are set up, then the encoders with
 * their streams, then the file, header, packets and trailer; FFmpeg needs that order. Pictures and
 * sound both go through send, which drains the encoder after each frame it hands over. Small
 * owning structs free the FFmpeg objects when check throws halfway.
 */
#include "Recording/AudioImportVideoFixture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <memory>
#include <stdexcept>

namespace pm::test {

namespace {

constexpr int kSide = 64;
constexpr int kFrames = 10;
constexpr int kFramesPerSecond = 10;
constexpr int kRate = 48000;

// FFmpeg reports errors as negative numbers. Zero and positive results pass, which matters for
// avformat_write_header, as it may return 1 on success.
void check(int result, const char* what)
{
    if (result < 0)
        throw std::runtime_error(what);
}

struct Codec {
    AVCodecContext* context = nullptr;
    ~Codec() { avcodec_free_context(&context); }
};

struct Output {
    AVFormatContext* context = nullptr;
    // The file has to be closed while the context still exists, since pb is a field of it.
    ~Output()
    {
        if (context && context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

struct Frame {
    AVFrame* frame = av_frame_alloc();
    ~Frame() { av_frame_free(&frame); }
};

struct Packet {
    AVPacket* packet = av_packet_alloc();
    ~Packet() { av_packet_free(&packet); }
};

AVStream* addStream(AVFormatContext* output, AVCodecContext* codec)
{
    AVStream* stream = avformat_new_stream(output, nullptr);
    if (!stream)
        throw std::runtime_error("stream");
    // Copies what the opened encoder settled on, its extra data included, so this has to come
    // after avcodec_open2.
    check(avcodec_parameters_from_context(stream->codecpar, codec), "parameters");
    stream->time_base = codec->time_base;
    return stream;
}

void openVideo(Codec& codec, bool globalHeader)
{
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder)
        throw std::runtime_error("no MPEG-4 encoder");
    codec.context = avcodec_alloc_context3(encoder);
    codec.context->width = kSide;
    codec.context->height = kSide;
    codec.context->pix_fmt = AV_PIX_FMT_YUV420P;
    codec.context->time_base = AVRational{1, kFramesPerSecond};
    codec.context->framerate = AVRational{kFramesPerSecond, 1};
    codec.context->bit_rate = 100000;
    // Puts the codec's setup data into the file header instead of the packets. The encoder reads
    // the flag when it's opened, so it has to be set before.
    if (globalHeader)
        codec.context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(codec.context, encoder, nullptr), "open video");
}

void openAudio(Codec& codec, bool globalHeader)
{
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    codec.context = avcodec_alloc_context3(encoder);
    codec.context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec.context->sample_rate = kRate;
    codec.context->time_base = AVRational{1, kRate};
    codec.context->bit_rate = 64000;
    av_channel_layout_default(&codec.context->ch_layout, 1);
    if (globalHeader)
        codec.context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(codec.context, encoder, nullptr), "open audio");
}

void send(AVFormatContext* output, AVCodecContext* codec, AVStream* stream, const AVFrame* frame)
{
    // A null frame starts the flush: the encoder gives up the packets it held back and ends with
    // AVERROR_EOF. After a real frame the loop ends at EAGAIN, when the encoder wants more input.
    check(avcodec_send_frame(codec, frame), "send");
    Packet packet;
    for (;;) {
        const int result = avcodec_receive_packet(codec, packet.packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        check(result, "receive");
        // Codec and stream may count time in different units, as the muxer can change the stream's
        // when the header is written. From 1/10 s to 1/10240 s, pts 3 becomes 3072.
        av_packet_rescale_ts(packet.packet, codec->time_base, stream->time_base);
        packet.packet->stream_index = stream->index;
        check(av_interleaved_write_frame(output, packet.packet), "write");
    }
}

void writePictures(AVFormatContext* output, AVCodecContext* codec, AVStream* stream)
{
    Frame frame;
    frame.frame->format = codec->pix_fmt;
    frame.frame->width = kSide;
    frame.frame->height = kSide;
    check(av_frame_get_buffer(frame.frame, 0), "picture buffer");
    for (int index = 0; index < kFrames; ++index) {
        // The encoder may still hold the picture sent last; in that case the frame gets a buffer
        // of its own before it's drawn on again.
        check(av_frame_make_writable(frame.frame), "writable");
        for (int y = 0; y < kSide; ++y) {
            // A diagonal gradient that shifts by 8 a frame: x 10, y 20 in frame 3 gives 54. The
            // largest value is 63 + 63 + 72 = 198, so nothing wraps.
            for (int x = 0; x < kSide; ++x)
                frame.frame->data[0][y * frame.frame->linesize[0] + x] = uint8_t(x + y + index * 8);
        }
        for (int plane = 1; plane < 3; ++plane) {
            for (int y = 0; y < kSide / 2; ++y)
                std::fill_n(frame.frame->data[plane] + y * frame.frame->linesize[plane], kSide / 2, uint8_t(128));
        }
        frame.frame->pts = index;
        send(output, codec, stream, frame.frame);
    }
    send(output, codec, stream, nullptr);
}

void writeSound(AVFormatContext* output, AVCodecContext* codec, AVStream* stream)
{
    const int size = codec->frame_size;
    // The last frame is a full one and may run past the second: with 1024 samples a frame, 47
    // frames make 48,128.
    for (int64_t start = 0; start < kRate; start += size) {
        Frame frame;
        frame.frame->format = codec->sample_fmt;
        frame.frame->nb_samples = size;
        frame.frame->sample_rate = kRate;
        check(av_channel_layout_copy(&frame.frame->ch_layout, &codec->ch_layout), "layout");
        check(av_frame_get_buffer(frame.frame, 0), "sound buffer");
        auto* samples = reinterpret_cast<float*>(frame.frame->data[0]);
        // 0.0576 radians a sample at 48,000 samples a second is about 440 Hz. Counting from start
        // keeps the wave unbroken across frames.
        for (int i = 0; i < size; ++i)
            samples[i] = 0.3f * float(std::sin(double(start + i) * 0.0576));
        frame.frame->pts = start;
        send(output, codec, stream, frame.frame);
    }
    send(output, codec, stream, nullptr);
}

} // namespace

void writeMovie(const QString& path, bool withSound)
{
    const QByteArray name = path.toUtf8();
    Output output;
    check(avformat_alloc_output_context2(&output.context, nullptr, "mp4", name.constData()), "muxer");
    const bool globalHeader = output.context->oformat->flags & AVFMT_GLOBALHEADER;
    Codec video;
    openVideo(video, globalHeader);
    AVStream* pictures = addStream(output.context, video.context);
    Codec audio;
    AVStream* sound = nullptr;
    if (withSound) {
        openAudio(audio, globalHeader);
        sound = addStream(output.context, audio.context);
    }
    check(avio_open(&output.context->pb, name.constData(), AVIO_FLAG_WRITE), "open file");
    check(avformat_write_header(output.context, nullptr), "header");
    writePictures(output.context, video.context, pictures);
    if (sound)
        writeSound(output.context, audio.context, sound);
    check(av_write_trailer(output.context), "trailer");
}

} // namespace pm::test
