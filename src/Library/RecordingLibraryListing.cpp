/*
 * Turns a folder on disk into its recordings, newest first, keeping no state between calls. `list`
 * reads the folder once, `group` sorts its regular files by extension, and each audio file then
 * becomes either a recording or a track of another one. Texts and answers are matched only after
 * that split, because they are looked up against the finished set of recording names. Items are
 * built last and ordered by `isNewer`. A folder that can't be listed gives a status and no items.
 */
#include "Library/RecordingLibrary.h"
#include "Foundation/FilePaths.h"
#include "Recording/RecordingName.h"

#include "Platform/FolderListing.h"

#include <QDirIterator>
#include <algorithm>

namespace pm {

namespace {

using Entry = FolderListing::Entry;

struct AudioFile {
    QString fileName;
    Entry entry;
};

// What one pass over the folder's entries sorts out, by extension.
struct Groups {
    QHash<QString, AudioFile> audio;                 // by base name
    QHash<QString, QDateTime> textModified;          // by file name, extension included
    QList<RecordingLibrary::NamedFile> texts;
    QList<RecordingLibrary::NamedFile> answers;
};

// An item with its sort keys beside it. The creation date serves the order alone and is dropped
// when `list` moves the items out.
struct Candidate {
    RecordingLibrary::Item item;
    QString baseName;
    QDateTime created;
};

RecordingLibrary::Status statusOf(const FolderListing& listing)
{
    switch (listing.outcome) {
    case FolderListing::Outcome::listed:
        return RecordingLibrary::Status::ready();
    case FolderListing::Outcome::missing:
        return RecordingLibrary::Status::missingFolder();
    case FolderListing::Outcome::accessDenied:
        return RecordingLibrary::Status::accessDenied();
    // Leaves the switch for the return below, as this is the one outcome whose message is passed
    // on.
    case FolderListing::Outcome::unreadable:
        break;
    }
    return RecordingLibrary::Status::unreadable(listing.message);
}

// Every listed audio file is a recording or a track of one.
bool isAudioName(const QString& extension)
{
    return extension == QLatin1String("m4a");
}

// Only the extension is compared in lower case; names keep their case on disk. With the prefix
// `/r/`, `Talk.TXT` gives a text named `Talk` at `/r/Talk.TXT`. Folders and files with other
// extensions are dropped.
Groups group(const FolderListing& listing, const QString& prefix)
{
    Groups groups;
    for (const Entry& entry : listing.entries) {
        if (entry.type != FolderListing::Type::regular)
            continue;
        const QString extension = FilePaths::extension(entry.name).toLower();
        const QString base = FilePaths::nameWithoutExtension(entry.name);
        if (isAudioName(extension)) {
            groups.audio.insert(base, {entry.name, entry});
        } else if (extension == QLatin1String("txt")) {
            // A text without a modification date is still entered, with `distantPast()`, so that a
            // transcript counts as present.
            groups.textModified.insert(entry.name, entry.modified.value_or(RecordingLibrary::distantPast()));
            groups.texts.append({base, prefix + entry.name, entry.modified});
        } else if (extension == QLatin1String("md")) {
            groups.answers.append({base, prefix + entry.name, entry.modified});
        }
    }
    return groups;
}

// The recording a kept track belongs to: its first candidate that is an audio file of the
// folder and no track name itself; empty when it belongs to none.
QString ownerOf(const RecordingLibrary::NameParser::TrackName& track, const Groups& groups)
{
    for (const QString& candidate : track.recordingNames) {
        // The second test keeps tracks one level deep: an owner is itself listed as a recording,
        // so no track hangs on a file that the list leaves out.
        if (groups.audio.contains(candidate) && !RecordingLibrary::NameParser::track(candidate))
            return candidate;
    }
    return {};
}

struct NamedTrack {
    QString fileName;
    RecordingLibrary::Track track;
};

// By kind, then by name without extension with numbers by value: "X - Microphone" before
// "X - Microphone 2" before "X - Microphone 10". A rename numbers the tracks afresh in this
// order, so each keeps its number (by file name, " 2" would come before ".m4a").
void sortTracks(QList<NamedTrack>& tracks)
{
    std::sort(tracks.begin(), tracks.end(), [](const NamedTrack& a, const NamedTrack& b) {
        if (a.track.kind != b.track.kind)
            return a.track.kind < b.track.kind;
        const int order = RecordingLibrary::compareNames(FilePaths::nameWithoutExtension(a.fileName),
                                                         FilePaths::nameWithoutExtension(b.fileName));
        // Names that compare equal are settled by the full file name, as the tracks arrive in hash
        // order and `std::sort` doesn't keep the order of equals.
        return order != 0 ? order < 0 : a.fileName < b.fileName;
    });
}

RecordingLibrary::Item makeItem(const QString& base, const AudioFile& audio, const QString& prefix,
                                const RecordingLibrary::NameParser& parser)
{
    RecordingLibrary::Item item;
    item.url = prefix + audio.fileName;
    const auto reading = parser.parse(base, audio.entry.created);
    item.title = reading.title;
    // The parser's date wins, then the creation date, then the modification date, then
    // `distantPast()`. A file with no date from the parser, no known creation date and a
    // modification on 3 May is dated 3 May.
    item.date = (reading.date ? *reading.date
                              : audio.entry.created.value_or(audio.entry.modified.value_or(RecordingLibrary::distantPast())))
                    .toUTC();
    // Tells whether a duration cached for this path still holds: `prepare` takes it over only when
    // the stamps are equal.
    item.stamp = {audio.entry.size, audio.entry.modified};
    return item;
}

// The greater comes first at each step, names included: with equal dates, `Call 10` precedes `Call
// 2`. `recordingChanged` places a single item by the same date and name rules, so a change here
// must be made there too.
bool isNewer(const Candidate& a, const Candidate& b)
{
    if (a.item.date != b.item.date)
        return a.item.date > b.item.date;
    if (a.created != b.created)
        return a.created > b.created;
    return RecordingLibrary::compareNames(a.baseName, b.baseName) > 0;
}

} // namespace

bool RecordingLibrary::holdsRecordings(const QString& folder)
{
    // Hidden names are left out, as the listing leaves them out; links are no regular files.
    QDirIterator entries(FilePaths::standardized(folder), QDir::Files | QDir::NoSymLinks);
    while (entries.hasNext()) {
        entries.next();
        // Tracks count as well, since only the extension is looked at. A folder that doesn't exist
        // has no entries and gives false.
        if (isAudioName(FilePaths::extension(entries.fileName()).toLower()))
            return true;
    }
    return false;
}

RecordingLibrary::Listing RecordingLibrary::list(const QString& folder)
{
    const QString cleanFolder = FilePaths::standardized(folder);
    const FolderListing listing = FolderListing::list(cleanFolder);
    if (listing.outcome != FolderListing::Outcome::listed)
        return {statusOf(listing), {}};

    // A root folder already ends in a slash, and a second one would put a doubled slash in every
    // path built from the prefix.
    const QString prefix = cleanFolder.endsWith(u'/') ? cleanFolder : cleanFolder + u'/';
    const Groups groups = group(listing, prefix);

    QSet<QString> recordings;
    QHash<QString, QList<NamedTrack>> tracks;
    for (auto it = groups.audio.cbegin(); it != groups.audio.cend(); ++it) {
        const auto track = NameParser::track(it.key());
        const QString owner = track ? ownerOf(*track, groups) : QString();
        // `X - Microphone.m4a` is a track while `X.m4a` is in the folder; without it the owner is
        // empty and the file is listed as a recording of its own. An owner is no track name, so it
        // enters `recordings` on its own turn, whatever the hash order.
        if (owner.isEmpty())
            recordings.insert(it.key());
        else
            tracks[owner].append({it->fileName, {track->kind, prefix + it->fileName}});
    }

    QList<NamedFile> editCandidates;
    for (const NamedFile& text : groups.texts) {
        // A text that bears a recording's exact name is its transcript, looked up below, and must
        // not show up among the edits too.
        if (!recordings.contains(text.name))
            editCandidates.append(text);
    }
    const auto edits = companionsByRecording(recordings, editCandidates);
    const auto analyses = companionsByRecording(recordings, groups.answers);

    const NameParser parser;
    QList<Candidate> candidates;
    candidates.reserve(recordings.size());
    for (const QString& base : recordings) {
        const AudioFile& audio = *groups.audio.constFind(base);
        Candidate candidate{makeItem(base, audio, prefix, parser), base,
                            audio.entry.created.value_or(distantPast())};
        Item& item = candidate.item;
        QList<NamedTrack> own = tracks.value(base);
        sortTracks(own);
        for (const NamedTrack& named : own)
            item.tracks.append(named.track);
        const auto transcript = groups.textModified.constFind(base + QLatin1String(".txt"));
        if (transcript != groups.textModified.cend())
            item.transcriptModified = *transcript;
        item.edits = edits.value(base);
        item.analyses = analyses.value(base);
        candidates.append(std::move(candidate));
    }
    std::stable_sort(candidates.begin(), candidates.end(), isNewer);

    Listing result{Status::ready(), {}};
    result.items.reserve(candidates.size());
    for (Candidate& candidate : candidates)
        result.items.append(std::move(candidate.item));
    return result;
}

} // namespace pm
