#pragma once
// Keeps a recording's files together by their identities: companion files follow their
// recording after renames outside the program, and untagged files are found for tagging.
// Stateless; runs on the library's listing task, off the main thread.

#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "Platform/FolderListing.h"
#include "Recording/RecordingIdentity.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pm {

class RecordingLinks {
public:
    struct Entry {
        QString url;   // standardized
        RecordingIdentity identity;
        bool sharesItsFile = false;   // another name read is the same file: it never moves
    };

    // One audio file the library must tag.
    struct Tagging {
        QString url;
        QString recordingName;   // for a track, its recording's base name
        RecordingIdentity::Role role;
        std::optional<RecordingIdentity> identity;   // the one the file carries, if any
        bool needsNewID = false;   // an older recording of the folder has its id
        bool operator==(const Tagging&) const = default;
    };

    struct Adoption {
        QStringList stamped;   // companions just given an identity
        QList<Tagging> toTag;
        // The names read that share one file, which are left alone: a set a file, as
        // SharedFiles gives them.
        QList<QStringList> shared = {};
        bool operator==(const Adoption&) const = default;
    };

    // What a pass read of one file: its identity, if it carries one, its creation date and
    // which file the name stands for.
    struct FileRead {
        std::optional<RecordingIdentity> identity;
        std::optional<QDateTime> created;
        std::optional<FolderListing::FileKey> file;
    };
    // What a pass read of the folder's files, by standardized path, kept up with the pass's
    // moves: the adoption takes it instead of reading the files again. Identities are read
    // only of audio and text files.
    using Reads = QHash<QString, FileRead>;

    // Moves companions back to their recording's base name; gives the moves done, in order,
    // and what it read of the files (where the moves left them) in `reads`. Never throws; a
    // move that fails is left out.
    static QList<RecordingFiles::Move> relink(const QString& folder, Reads& reads);
    // The moves for these entries, sorted by source path; never into another folder, never of
    // a name that shares its file. Two names of one recording's file are two recordings with
    // its id: nothing of theirs moves.
    static QList<RecordingFiles::Move> plan(const QList<Entry>& entries, const std::function<bool(const QString&)>& exists);
    // Stamps untagged companions of identified recordings; lists the audio files to tag: those
    // without an identity, or whose tagged title isn't the one their item's title (as listed)
    // gives. Names that share their file with another are neither stamped nor tagged, nor are
    // the companions of such a recording: they are listed in `shared`. Files that `reads`
    // doesn't hold are read now.
    static Adoption adopt(const QList<RecordingLibrary::Item>& items, const Reads& reads = {});
};

} // namespace pm
