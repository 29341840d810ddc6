#pragma once
// What the strip under a recording's player shows, computed from the recording, its
// transcription state, the transcript loaded and what the shown document's timestamps allow:
// the status box (`Status`, made again only when it changes) and which actions can be used.
// Plain value; main thread.

#include "App/SettingsNavigation.h"
#include "Models/AccountLink.h"
#include "Models/ModelChoice.h"
#include "Transcription/TranscriptionProgress.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pm {

struct TranscriptionControlsValues {
    struct Status {
        // None while no transcription waits, runs or has failed.
        enum class Content { none, countdown, running, failed };
        Content content = Content::none;
        QDateTime until;                 // countdown
        TranscriptionProgress progress;  // running
        QString message;                 // failed: "Transcription failed: …"
        std::optional<SettingsNavigation::Tab> settingsTab;  // failed
        std::optional<AccountLink> accountLink;              // failed
        // failed: the model suggested and its button's title.
        std::optional<ModelChoice> suggestion;
        QString suggestionTitle;
        // failed: the picker and Try Again, for a transcript whose failed model is named.
        bool retries = false;
        bool operator==(const Status&) const = default;
    };

    Status status;
    // The actions on the transcript, there while it has one.
    bool canTranscribeAgain = false;
    bool canNameSpeakers = false;
    QString nameSpeakersHelp;
    bool canEdit = false;
    bool canExportSubtitles = false;
    bool canAsk = false;
    bool canCopy = false;
    bool operator==(const TranscriptionControlsValues&) const = default;
};

} // namespace pm
