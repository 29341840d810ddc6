/*
 * Frees each FFmpeg handle with the call its kind needs, turns negative FFmpeg results into
 * AudioFileError, and opens files for reading. Opening goes in steps: a regular-file check, a
 * check of the RIFF sizes, FFmpeg's own opening, then the search for stream parameters. A handle
 * goes into its owner as soon as it exists, so a later throw still frees it.
 */
#include "Platform/AudioFile/AVHandles.h"

#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/RiffChunks.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include <mutex>

namespace pm::AV {

void InputDeleter::operator()(AVFormatContext* context) const { avformat_close_input(&context); }

void OutputDeleter::operator()(AVFormatContext* context) const
{
    // avformat_free_context doesn't close the file, and the pointer to it goes with the context,
    // so closing comes first. After AudioFileWriter::finish the pointer is already null and this
    // is skipped.
    if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
        avio_closep(&context->pb);
    avformat_free_context(context);
}

void CodecDeleter::operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
void FrameDeleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }
void PacketDeleter::operator()(AVPacket* packet) const { av_packet_free(&packet); }
void ResamplerDeleter::operator()(SwrContext* context) const { swr_free(&context); }
void FilterGraphDeleter::operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }

Dictionary::~Dictionary() { av_dict_free(&m_dictionary); }

void Dictionary::set(const char* key, const char* value)
{
    if (av_dict_set(&m_dictionary, key, value, 0) < 0)
        throw AudioFileError(AVERROR(ENOMEM));
}

void quietLogs()
{
    static std::once_flag once;
    // The level holds for the whole process, so setting it once is enough.
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

void check(int result)
{
    if (result < 0)
        throw AudioFileError(result);
}

Frame makeFrame()
{
    Frame frame(av_frame_alloc());
    if (!frame)
        throw AudioFileError(AVERROR(ENOMEM));
    return frame;
}

Packet makePacket()
{
    Packet packet(av_packet_alloc());
    if (!packet)
        throw AudioFileError(AVERROR(ENOMEM));
    return packet;
}

Input openRegularInput(const QString& path)
{
    // Given the path, FFmpeg would wait on a FIFO or read a device without end: it opens the
    // descriptor checked to be a regular file instead.
    qint64 size = 0;
    const FileDescriptor file = FileDescriptor::openRegularFile(path, 0, &size);
    if (const std::optional<QByteArray> chunk = RiffChunks::overstated(file.get(), size))
        throw AudioFileError(RiffChunks::damaged(*chunk));
    // FFmpeg's WAV reader would stop at a misstated size of the samples: it reads them to the
    // end of the file.
    Dictionary options;
    if (RiffChunks::samplesMisstated(file.get(), size))
        options.set("ignore_length", "1");
    quietLogs();
    AVFormatContext* raw = nullptr;
    // On failure FFmpeg frees the context itself and leaves raw null, so raw gets its owner only
    // after the check.
    check(avformat_open_input(&raw, file.ownPath().constData(), nullptr, options.address()));
    Input input(raw);
    check(avformat_find_stream_info(input.get(), nullptr));
    return input;
}

Input openInput(const QString& path)
{
    try {
        return openRegularInput(path);
    } catch (const FileError& error) {
        // The refusal of a FIFO, device or directory keeps its own wording; other failures carry
        // an errno, which AVERROR turns into FFmpeg's negative numbering.
        if (error.isNotRegularFile())
            throw AudioFileError(error.localizedDescription());
        throw AudioFileError(AVERROR(error.code()));
    }
}

} // namespace pm::AV
