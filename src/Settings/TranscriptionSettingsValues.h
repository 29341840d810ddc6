#pragma once
// Everything the Transcription tab shows, from the settings, the model catalog and the
// options the chosen model refused: the model's name and notes, the countdown's choices and
// texts, the abilities that decide the options section, and the warning and refusal rows.
// A plain value with pure functions; main thread.

#include "Models/Route.h"
#include "Transcription/SpeechAbilities.h"
#include "Transcription/SpeechOption.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace pm {

class AppSettings;
class ModelCatalog;
class SpeechOptionRefusals;

struct TranscriptionSettingsValues {
    QString modelID;
    Route route = Route::openRouter;
    QString modelName;
    QString modelFooter;
    bool autoTranscribe = false;
    QList<qint64> delayChoices;
    qint64 delay = 0;
    QString delayFooter;
    // None for the routes that serve prompts only: no options, warning or refusal rows.
    std::optional<SpeechAbilities> abilities;
    std::optional<QString> warning;
    // The options the model's providers refused, and the row's sentence when there are some.
    QSet<SpeechOption> refused;
    std::optional<QString> refusal;

    static TranscriptionSettingsValues of(const AppSettings& settings, const ModelCatalog& catalog,
                                          const SpeechOptionRefusals& refusals);

    // The countdown lengths offered, with the stored one added in order when it is none of them.
    static QList<qint64> delayChoicesWith(qint64 stored);
    // "45 s", "2 min", "1 min 15 s"; localized.
    static QString describeDelay(qint64 seconds);
    // The activity entry's message after Ask Again: "<model> will be asked for speakers again".
    static QString askAgainMessage(const QString& model, const QSet<SpeechOption>& options);
    static QString askAgainDetails();

    bool operator==(const TranscriptionSettingsValues&) const = default;
};

} // namespace pm
