/*
 * Matches files to the recordings they are named after and puts them in name order. Both lookups
 * let the owner function decide which recording an entry belongs to, then strip that recording's
 * name from it.
 */
#include "Library/RecordingLibrary.h"

#include "Foundation/NameOrder.h"
#include "Recording/RecordingCompanions.h"

#include <algorithm>

namespace pm {

namespace {

using RecordingCompanions::kSeparator;
using RecordingCompanions::owner;

RecordingLibrary::NamedFile renamed(const RecordingLibrary::NamedFile& entry, qsizetype ownerLength)
{
    // Cuts the base name and the separator: "Call - Notes.txt" with an owner length of 4 becomes
    // "Notes.txt". The URL still points to the full name on disk.
    return {entry.name.mid(ownerLength + kSeparator.size()), entry.url, entry.modified};
}

} // namespace

int RecordingLibrary::compareNames(const QString& first, const QString& second)
{
    return NameOrder::compare(first, second);
}

void RecordingLibrary::sortByName(QList<NamedFile>& files)
{
    // Stable, so names that compare equal keep the order they came in.
    std::stable_sort(files.begin(), files.end(), [](const NamedFile& a, const NamedFile& b) {
        return compareNames(a.name, b.name) < 0;
    });
}

QList<RecordingLibrary::NamedFile> RecordingLibrary::companions(const QString& baseName,
                                                                const QList<NamedFile>& among,
                                                                const QSet<QString>& recordings)
{
    QList<NamedFile> found;
    for (const NamedFile& entry : among) {
        // The base name is passed along with the recordings, so it can be found as owner even when
        // the set is empty, as it is by default.
        if (owner(entry.name, recordings, baseName) == baseName && entry.name.startsWith(baseName + kSeparator))
            found.append(renamed(entry, baseName.size()));
    }
    sortByName(found);
    return found;
}

QHash<QString, QList<RecordingLibrary::NamedFile>> RecordingLibrary::companionsByRecording(
    const QSet<QString>& recordings, const QList<NamedFile>& among)
{
    QHash<QString, QList<NamedFile>> byRecording;
    for (const NamedFile& entry : among) {
        const QString recording = owner(entry.name, recordings);
        // An empty owner means that no recording claims the entry, which is left out.
        if (!recording.isEmpty())
            byRecording[recording].append(renamed(entry, recording.size()));
    }
    for (auto& files : byRecording)
        sortByName(files);
    return byRecording;
}

QDateTime RecordingLibrary::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace pm
