// The MIME types the import accepts, from the system's MIME database and FFmpeg's demuxers.

#include "Recording/AudioImport.h"

#include <QMimeDatabase>
#include <QSet>

extern "C" {
#include <libavformat/avformat.h>
}

namespace pm::AudioImport {

namespace {

struct Demuxable {
    QSet<QString> suffixes;    // the demuxers' extensions and short names ("wav" has no extension)
    QSet<QString> mimeTypes;
};

// Items are trimmed and lower-cased so that lookups need no case rules of their own. A demuxer may
// leave any of these fields null, which adds nothing.
void addList(QSet<QString>& set, const char* list)
{
    if (!list)
        return;
    const QStringList items = QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items)
        set.insert(item.trimmed().toLower());
}

Demuxable demuxable()
{
    Demuxable result;
    void* opaque = nullptr;
    // FFmpeg keeps its place in `opaque`, which must start null and stay untouched between calls;
    // a null format ends the walk.
    while (const AVInputFormat* format = av_demuxer_iterate(&opaque)) {
        addList(result.suffixes, format->extensions);
        addList(result.suffixes, format->name);
        addList(result.mimeTypes, format->mime_type);
    }
    return result;
}

bool isAudioOrVideo(const QMimeType& type)
{
    return type.name().startsWith(QLatin1String("audio/")) || type.name().startsWith(QLatin1String("video/"));
}

// A type passes by its MIME name or, failing that, by one suffix. Aliases aren't compared, so a
// type FFmpeg lists under another name depends on its suffixes: "m4a" matches because the MP4
// demuxer's name is itself a comma-separated list holding it.
bool opens(const QMimeType& type, const Demuxable& demuxers)
{
    if (demuxers.mimeTypes.contains(type.name()))
        return true;
    const QStringList suffixes = type.suffixes();
    return std::any_of(suffixes.cbegin(), suffixes.cend(),
                       [&](const QString& suffix) { return demuxers.suffixes.contains(suffix.toLower()); });
}

} // namespace

QList<QMimeType> contentTypes()
{
    // Gathered once here, since the loop below tests against it for the whole MIME database.
    const Demuxable demuxers = demuxable();
    QList<QMimeType> types;
    const QList<QMimeType> all = QMimeDatabase().allMimeTypes();
    for (const QMimeType& type : all) {
        if (isAudioOrVideo(type) && opens(type, demuxers))
            types.append(type);
    }
    return types;
}

} // namespace pm::AudioImport
