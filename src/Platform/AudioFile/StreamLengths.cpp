#include "Platform/AudioFile/StreamLengths.h"

#include "Platform/AudioFile/AVHandles.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QScopeGuard>
#include <algorithm>

namespace pm::StreamLengths {

qint64 origin(const AVStream* stream)
{
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

std::optional<qint64> stated(const AVFormatContext* input, const AVStream* stream, int rate)
{
    if (input->duration_estimation_method != AVFMT_DURATION_FROM_STREAM)
        return std::nullopt;
    // The demuxer has already applied the edit list to the stream's duration; the decoder
    // drops the priming it announces, so the duration in sample frames is the audible length.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        return av_rescale_q(input->duration, AV_TIME_BASE_Q, AVRational{1, rate});
    return std::nullopt;
}

std::vector<qint64> measured(const QString& path)
{
    const AV::Input input = AV::openInput(path);
    // How far each stream's packets reach, in its time base from its first audible frame.
    std::vector<int64_t> ends(input->nb_streams, 0);
    const AV::Packet packet = AV::makePacket();
    for (;;) {
        const int result = av_read_frame(input.get(), packet.get());
        if (result == AVERROR_EOF)
            break;
        AV::check(result);
        const auto release = qScopeGuard([&] { av_packet_unref(packet.get()); });
        const auto index = size_t(packet->stream_index);
        if (index >= ends.size())
            continue;
        // A packet without a time follows the one before it.
        const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        int64_t start = ends[index];
        int64_t end = 0;
        if (time != AV_NOPTS_VALUE && __builtin_sub_overflow(time, origin(input->streams[index]), &start))
            continue;
        if (!__builtin_add_overflow(start, std::max<int64_t>(packet->duration, 0), &end))
            ends[index] = std::max(ends[index], end);
    }
    std::vector<qint64> frames(ends.size(), 0);
    for (size_t index = 0; index < ends.size(); ++index) {
        const AVStream* stream = input->streams[index];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && stream->codecpar->sample_rate > 0)
            frames[index] = std::max<qint64>(
                av_rescale_q(ends[index], stream->time_base, AVRational{1, stream->codecpar->sample_rate}), 0);
    }
    return frames;
}

} // namespace pm::StreamLengths
