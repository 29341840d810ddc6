/*
 * Collects what the transcription settings show about the model, the delay before sending and the
 * options a model has refused. of() starts from the stored model choice, looks up its name and
 * notes in the catalog, and goes on to warnings and refusals only if the model's abilities are
 * known. The delay helpers turn the stored seconds into menu entries and their labels, and the
 * last two functions word the message about asking again.
 */
#include "Settings/TranscriptionSettingsValues.h"

#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"
#include "Transcription/SpeechOptionRefusals.h"

#include <QCoreApplication>
#include <algorithm>

namespace pm {

namespace {

constexpr char kTabContext[] = "TranscriptionSettingsView";

QString tabText(const char* source, const char* comment = nullptr)
{
    return QCoreApplication::translate(kTabContext, source, comment);
}

// The two notes are optional and the sentence about keys isn't, so the footer is never empty and
// the join leaves no stray spaces.
QString modelFooterText(const ModelChoice& choice, const ModelCatalog& catalog)
{
    QStringList sentences;
    if (const std::optional<QString> note = transcribingNote(choice.route))
        sentences.append(*note);
    if (const std::optional<QString> note = catalog.openRouterNote(choice, Capability::transcription))
        sentences.append(*note);
    sentences.append(tabText("Keys are in Settings → Models."));
    return sentences.join(QLatin1Char(' '));
}

} // namespace

TranscriptionSettingsValues TranscriptionSettingsValues::of(const AppSettings& settings, const ModelCatalog& catalog,
                                                            const SpeechOptionRefusals& refusals)
{
    const ModelChoice choice = settings.transcriptionModel();
    TranscriptionSettingsValues values;
    values.modelID = choice.model;
    values.route = choice.route;
    values.modelName = catalog.displayName(choice, Capability::transcription);
    values.modelFooter = modelFooterText(choice, catalog);
    values.autoTranscribe = settings.autoTranscribe();
    values.delay = settings.transcriptionDelay();
    // Uses the delay just read, so the list holds the current value even when it isn't one of the
    // usual ones.
    values.delayChoices = delayChoicesWith(values.delay);
    values.delayFooter = tabText("When a recording is saved, a countdown lets you cancel before it's sent to %1.")
                             .arg(values.modelName);
    values.abilities = SpeechAbilities::of(choice, catalog.speechTable(), refusals);
    // Without abilities, the warning and the refusal fields stay at their defaults, and callers
    // must check abilities before reading it.
    if (!values.abilities)
        return values;
    // Warnings come from the speech table's entry for the model, which isn't consulted on the
    // Gemini route. A model without an entry simply has no warning.
    if (choice.route != Route::gemini) {
        const std::optional<SpeechModel> entry = catalog.speechTable().entry(choice.model);
        if (entry && entry->warning)
            values.warning = entry->warning->sentence(values.modelName);
    }
    // Refusals are looked up by model alone, so the route is checked first; on another route the
    // set stays at its default.
    if (choice.route == Route::openRouter) {
        values.refused = refusals.options(choice.model);
        if (!values.refused.isEmpty())
            values.refusal = tabText("Since %1 refused %2 in an earlier transcription, its transcriptions leave that "
                                  "out. If the refusal was a passing error, ask again.")
                                 .arg(values.modelName, SpeechOptions::names(values.refused));
    }
    return values;
}

QList<qint64> TranscriptionSettingsValues::delayChoicesWith(qint64 stored)
{
    QList<qint64> choices{15, 30, 45, 60, 90, 120, 180, 300};
    // A stored 75 is added and sorted in, giving 60, 75, 90, so that the current delay can be
    // shown as chosen. A stored 60 is already there and isn't doubled.
    if (!choices.contains(stored)) {
        choices.append(stored);
        std::sort(choices.begin(), choices.end());
    }
    return choices;
}

QString TranscriptionSettingsValues::describeDelay(qint64 seconds)
{
    // Under a minute, 45 reads "45 s" and 0 reads "0 s". This must come before the test for whole
    // minutes, which 0 would also pass and so read "0 min". Then 120 reads "2 min" and 90 reads "1
    // min 30 s".
    if (seconds > -60 && seconds < 60)
        return tabText("%1 s", "%1 = seconds").arg(seconds);
    if (seconds % 60 == 0)
        return tabText("%1 min", "%1 = minutes").arg(seconds / 60);
    return tabText("%1 min %2 s", "%1 = minutes, %2 = seconds").arg(seconds / 60).arg(seconds % 60);
}

// Names the options through the same SpeechOptions::names() as the refusal sentence in of(), so
// both call them alike.
QString TranscriptionSettingsValues::askAgainMessage(const QString& model, const QSet<SpeechOption>& options)
{
    return model + QStringLiteral(" will be asked for ") + SpeechOptions::names(options) + QStringLiteral(" again");
}

QString TranscriptionSettingsValues::askAgainDetails()
{
    return QStringLiteral("Settings → Transcription → Ask Again: its next transcription asks for everything the "
                          "settings choose, and leaves out again what it refuses.");
}

} // namespace pm
