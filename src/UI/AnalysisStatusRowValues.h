#pragma once
// What the automatic prompt's row shows for one recording, computed from the app model and its
// settings: which line (none, the offer, or the answer's state), its texts, the help of Run,
// and what a failure's fix and Try Again need. Plain value; main thread (it reads the model).

#include "Analysis/AnalysisPrompt.h"
#include "App/SettingsNavigation.h"
#include "Models/AccountLink.h"
#include "Models/ModelChoice.h"

#include <QString>
#include <optional>

namespace pm {

struct AnalysisStatusRowValues {
    enum class Content { none, offer, notAnalyzed, running, done, failed, cancelled };

    Content content = Content::none;
    // The automatic prompt; every content but none.
    std::optional<AnalysisPrompt> prompt;
    // notAnalyzed: "Not analyzed"; running: "Haiku is writing the summary…"; done: "Summary ready";
    // failed: the failure's message; cancelled: "Summary cancelled".
    QString text;
    QString modelName;                     // offer: the answering model's name
    QString sendingNote;                   // offer: where transcripts go
    QString runHelp;                       // notAnalyzed, cancelled
    std::optional<ModelChoice> retryModel;  // failed: the model Try Again asks again
    std::optional<SettingsNavigation::Tab> settingsTab;  // failed
    std::optional<AccountLink> accountLink;              // failed
    bool operator==(const AnalysisStatusRowValues&) const = default;
};

} // namespace pm
