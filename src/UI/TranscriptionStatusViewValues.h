#pragma once
// What one saved recording's transcription status shows, computed from its transcription
// state, the model chosen for it and the settings: which rows (`Shape`, made again only when it
// changes) and the help of the button that transcribes with the chosen model. Plain value;
// main thread (it reads the model).

#include "App/SettingsNavigation.h"
#include "Models/AccountLink.h"
#include "Models/ModelChoice.h"
#include "Transcription/TranscriptionProgress.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pm {

struct TranscriptionStatusViewValues {
    enum class Content { notTranscribed, countdown, running, done, failed, cancelled };

    struct Shape {
        Content content = Content::notTranscribed;
        QDateTime until;                 // countdown
        TranscriptionProgress progress;  // running
        QString transcript;              // done
        QString message;                 // failed
        std::optional<SettingsNavigation::Tab> settingsTab;  // failed
        std::optional<AccountLink> accountLink;              // failed
        // failed: the model suggested in place of the picker and Try Again, and its button's title.
        std::optional<ModelChoice> suggestion;
        QString suggestionTitle;
        bool operator==(const Shape&) const = default;
    };

    Shape shape;
    // The help of the button beside the picker: "Try the transcription again" after a failure,
    // else which model it transcribes with.
    QString retryHelp;
    bool operator==(const TranscriptionStatusViewValues&) const = default;
};

} // namespace pm
