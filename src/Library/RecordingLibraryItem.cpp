#include "Library/RecordingLibrary.h"

#include <QFileInfo>

namespace pm {

QString RecordingLibrary::Item::baseName() const
{
    const QString name = url.mid(url.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString RecordingLibrary::Item::transcriptURL() const
{
    const qsizetype slash = url.lastIndexOf(u'/');
    const qsizetype dot = url.lastIndexOf(u'.');
    const QString stem = dot > slash ? url.left(dot) : url;
    return stem + QLatin1String(".txt");
}

QStringList RecordingLibrary::Item::allFiles() const
{
    QStringList files{url};
    for (const Track& track : tracks)
        files.append(track.url);
    if (hasTranscript())
        files.append(transcriptURL());
    for (const Edit& edit : edits)
        files.append(edit.url);
    for (const Analysis& analysis : analyses)
        files.append(analysis.url);
    return files;
}

RecordingLibrary::Item RecordingLibrary::Item::addingEdit(const Edit& edit) const
{
    Item copy = *this;
    copy.edits.removeIf([&](const Edit& existing) { return existing.url == edit.url; });
    copy.edits.append(edit);
    sortByName(copy.edits);
    return copy;
}

} // namespace pm
