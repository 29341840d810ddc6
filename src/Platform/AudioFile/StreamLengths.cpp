#include "Platform/AudioFile/StreamLengths.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioTrackDecoder.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QByteArray>
#include <QScopeGuard>
#include <algorithm>
#include <limits>
#include <optional>
#include <span>

namespace pm::StreamLengths {

namespace {

// The last packet of the stream the edit list keeps, as the index knows it.
std::optional<int64_t> lastKeptTime(AVStream* stream)
{
    for (int entry = avformat_index_get_entries_count(stream) - 1; entry >= 0; --entry) {
        const AVIndexEntry* index = avformat_index_get_entry(stream, entry);
        if (!(index->flags & AVINDEX_DISCARD_FRAME))
            return index->timestamp;
    }
    return std::nullopt;
}

// The file opened anew with only the stream's packets read.
AV::Input openWithOnly(const QString& path, int stream)
{
    AV::Input input = AV::openInput(path);
    // The file changed on disk since it was first opened.
    if (unsigned(stream) >= input->nb_streams)
        throw AudioFileError(AVERROR_INVALIDDATA);
    for (unsigned other = 0; other < input->nb_streams; ++other) {
        if (int(other) != stream)
            input->streams[other]->discard = AVDISCARD_ALL;
    }
    return input;
}

// The file opened at the stream's last kept packet; at its start where the index can't place it.
AV::Input openAtTail(const QString& path, int stream)
{
    AV::Input input = openWithOnly(path, stream);
    const std::optional<int64_t> last = lastKeptTime(input->streams[stream]);
    if (last && avformat_seek_file(input.get(), stream, std::numeric_limits<int64_t>::min(), *last, *last, 0) < 0)
        return openWithOnly(path, stream);
    return input;
}

// Where a stream's kept packets end on its timeline, from its first audible frame, in its time
// base: the sample table gives each packet its duration, the last one's cut where the edit list
// ends inside it.
int64_t tailOf(const QString& path, int stream)
{
    const AV::Input input = openAtTail(path, stream);
    const AVStream* s = input->streams[stream];
    const AV::Packet packet = AV::makePacket();
    int64_t tail = 0;
    for (;;) {
        const int result = av_read_frame(input.get(), packet.get());
        if (result == AVERROR_EOF)
            break;
        AV::check(result);
        const auto release = qScopeGuard([&] { av_packet_unref(packet.get()); });
        const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (packet->stream_index != stream || (packet->flags & AV_PKT_FLAG_DISCARD) || time == AV_NOPTS_VALUE)
            continue;
        int64_t start = 0;
        int64_t end = 0;
        const int64_t duration = std::max<int64_t>(packet->duration, 0);
        if (__builtin_sub_overflow(time, origin(s), &start) || __builtin_add_overflow(start, duration, &end))
            continue;
        tail = std::max(tail, end);
    }
    return tail;
}

qint64 timelineLength(const AVStream* stream, const QString& path)
{
    const int64_t end = tailOf(path, stream->index);
    return std::max<qint64>(av_rescale_q(end, stream->time_base, AVRational{1, stream->codecpar->sample_rate}), 0);
}

qint64 decodedLength(const QString& path, int stream)
{
    const AV::Input input = openWithOnly(path, stream);
    AudioTrackDecoder decoder(input.get(), stream, std::nullopt, false);
    qint64 frames = 0;
    AudioTrackDecoder::decodeAll(input.get(), std::span(&decoder, 1),
                                 [&](size_t, const float*, qint64 count) { frames += count; });
    return frames;
}

} // namespace

qint64 origin(const AVStream* stream)
{
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

bool timelined(const AVFormatContext* input)
{
    return QByteArray(input->iformat->name).split(',').contains("mp4");
}

qint64 length(const AVFormatContext* input, const QString& path, int stream)
{
    return timelined(input) ? timelineLength(input->streams[stream], path) : decodedLength(path, stream);
}

} // namespace pm::StreamLengths
