#pragma once
// What a recording's page shows, computed from the recording as the library lists it, the
// document the navigation shows, the transcript loaded and the recording's jobs: the subtitle,
// why the title can't be renamed, what the player bar, the transcription controls and the Show
// picker are made of (each made again only when its part changes), and the document under the
// divider. Plain value; main thread.

#include "Library/RecordingLibrary.h"
#include "Transcription/Transcript.h"

#include <QList>
#include <QString>
#include <optional>

namespace pm {

struct RecordingDetailViewValues {
    struct Player {
        QList<RecordingLibrary::Track> tracks;
        std::optional<double> duration;
        bool operator==(const Player&) const = default;
    };

    struct Controls {
        bool hasTranscript = false;
        QList<RecordingLibrary::Edit> edits;
        bool operator==(const Controls&) const = default;
    };

    struct Picker {
        QList<RecordingLibrary::Edit> edits;
        QList<RecordingLibrary::Analysis> analyses;
        bool operator==(const Picker&) const = default;
    };

    struct Document {
        // A preview is a long transcript's first lines while the rest is read.
        enum class Kind { analysis, edit, preview, transcript, emptyTranscript, failed, loading, missing };
        Kind kind = Kind::loading;
        std::optional<RecordingLibrary::NamedFile> companion;  // analysis, edit
        Transcript transcript;                                 // preview, transcript
        QString message;                                       // failed
        bool operator==(const Document&) const = default;
    };

    QString subtitle;
    std::optional<QString> renameUnavailable;
    Player player;
    Controls controls;
    Picker picker;
    Document document;
    bool operator==(const RecordingDetailViewValues&) const = default;
};

} // namespace pm
