#include "Recording/AudioImportProbe.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/RiffChunks.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"
#include "Recording/AudioImportFailure.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace pm::AudioImport {

namespace {

QString describe(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

std::optional<QDateTime> embeddedCreationDate(const AVDictionary* metadata)
{
    const AVDictionaryEntry* entry = av_dict_get(metadata, "creation_time", nullptr, 0);
    if (!entry || !entry->value)
        return std::nullopt;
    QDateTime date = QDateTime::fromString(QString::fromUtf8(entry->value), Qt::ISODateWithMs);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

} // namespace

Probe Probe::read(const QString& path, const QString& fileName)
{
    // What isn't a regular file is refused as the file error it is, before FFmpeg waits on it;
    // FFmpeg then opens the descriptor checked here, not the path.
    std::optional<FileDescriptor> file;
    qint64 size = 0;
    try {
        file = FileDescriptor::openRegularFile(path, 0, &size);
    } catch (const FileError& error) {
        if (error.isNotRegularFile())
            throw;
        throw Failure::unreadable(fileName, error.reason());
    }
    if (const std::optional<QByteArray> chunk = RiffChunks::overstated(file->get(), size))
        throw Failure::unreadable(fileName, RiffChunks::damaged(*chunk));
    AV::quietLogs();
    AVFormatContext* raw = nullptr;
    int result = avformat_open_input(&raw, file->ownPath().constData(), nullptr, nullptr);
    if (result < 0)
        throw Failure::unreadable(fileName, describe(result));
    const AV::Input input(raw);
    result = avformat_find_stream_info(input.get(), nullptr);
    if (result < 0)
        throw Failure::unreadable(fileName, describe(result));
    Probe probe;
    for (unsigned index = 0; index < input->nb_streams; ++index) {
        const AVStream* stream = input->streams[index];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            ++probe.audioTracks;
        else if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            ++probe.videoTracks;
    }
    probe.creationDate = embeddedCreationDate(input->metadata);
    return probe;
}

} // namespace pm::AudioImport
