/*
 * Opens a source with FFmpeg's demuxer and reduces it to track counts and a date, without decoding
 * any sound. Opening errors are translated on the way out, so callers see a Failure naming the
 * file, except for a path that is no regular file. The demuxer handle lives only as long as the
 * read.
 */
#include "Recording/AudioImportProbe.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/FileError.h"
#include "Recording/AudioImportFailure.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace pm::AudioImport {

namespace {

std::optional<QDateTime> embeddedCreationDate(const AVDictionary* metadata)
{
    // The dictionary is null when the container has no metadata; av_dict_get then finds nothing.
    const AVDictionaryEntry* entry = av_dict_get(metadata, "creation_time", nullptr, 0);
    if (!entry || !entry->value)
        return std::nullopt;
    QDateTime date = QDateTime::fromString(QString::fromUtf8(entry->value), Qt::ISODateWithMs);
    if (!date.isValid())
        return std::nullopt;
    // A date written without a zone is parsed as local time, so this conversion can shift the
    // hour.
    return date.toUTC();
}

// What isn't a regular file is refused as the file error it is.
AV::Input open(const QString& path, const QString& fileName)
{
    try {
        return AV::openRegularInput(path);
    } catch (const FileError& error) {
        if (error.isNotRegularFile())
            throw;
        throw Failure::unreadable(fileName, error.reason());
    } catch (const AudioFileError& error) {
        throw Failure::unreadable(fileName, error.reason());
    }
}

} // namespace

Probe Probe::read(const QString& path, const QString& fileName)
{
    const AV::Input input = open(path, fileName);
    Probe probe;
    for (unsigned index = 0; index < input->nb_streams; ++index) {
        const AVStream* stream = input->streams[index];
        // FFmpeg presents cover art as a video stream, told apart only by its disposition: a song
        // with a cover gives one audio track and no video. Subtitle and data streams count as
        // neither.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            ++probe.audioTracks;
        else if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            ++probe.videoTracks;
    }
    probe.creationDate = embeddedCreationDate(input->metadata);
    return probe;
}

} // namespace pm::AudioImport
