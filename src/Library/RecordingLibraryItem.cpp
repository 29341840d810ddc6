/*
 * Derives a recording's names and file list from its item, without touching the disk.
 */
#include "Library/RecordingLibrary.h"
#include "Foundation/FilePaths.h"


namespace pm {

QString RecordingLibrary::Item::baseName() const
{
    return FilePaths::nameWithoutExtension(url);
}

QString RecordingLibrary::Item::transcriptURL() const
{
    return FilePaths::replacingExtension(url, kTranscriptExtension);
}

QStringList RecordingLibrary::Item::allFiles() const
{
    QStringList files{url};
    for (const Track& track : tracks)
        files.append(track.url);
    // The transcript's path is computed, not stored, so it is listed only when a modification date
    // shows that the file exists.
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
    // Dropping the same URL first keeps one entry per file when an edit is saved again.
    copy.edits.removeIf([&](const Edit& existing) { return existing.url == edit.url; });
    copy.edits.append(edit);
    sortByName(copy.edits);
    return copy;
}

} // namespace pm
