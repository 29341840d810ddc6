#pragma once
// Keeps a recording's files together by their identities: companion files follow their
// recording after renames outside the program, and untagged files are found for tagging.
// Stateless; runs on the library's listing task, off the main thread.

#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "Recording/RecordingIdentity.h"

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
        bool operator==(const Adoption&) const = default;
    };

    // Moves companions back to their recording's base name; gives the moves done, in order.
    // Never throws; a move that fails is left out.
    static QList<RecordingFiles::Move> relink(const QString& folder);
    // The moves for these entries, sorted by source path; never into another folder.
    static QList<RecordingFiles::Move> plan(const QList<Entry>& entries, const std::function<bool(const QString&)>& exists);
    // Stamps untagged companions of identified recordings; lists the audio files to tag.
    static Adoption adopt(const QList<RecordingLibrary::Item>& items);
};

} // namespace pm
