/*
 * Checks which models the browser lists under its "Speakers only" filter, and that the abilities
 * shown elsewhere agree. One hand-made table and one store of refusals feed both
 * ModelBrowserModel::lists and SpeechAbilities::of. The steps share that store and depend on their
 * order: a refusal is remembered, its effect checked, and then it is forgotten. The later checks
 * combine the filter with search words and with the zero-retention filter.
 */
#include "SelfTests/Models/ModelSpeakersChecks.h"

#include "Models/SpeechModelTable.h"
#include "SelfTests/Models/DescribedModel.h"
#include "SelfTests/Models/ThrowAwayDefaults.h"
#include "Transcription/SpeechAbilities.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "UI/ModelBrowserModel.h"

namespace pm {

namespace {

const QString kNova = QStringLiteral("deepgram/nova-3");
const QString kWhisper = QStringLiteral("openai/whisper-1");
const QString kGrok = QStringLiteral("x-ai/grok-stt-1.0");

// Both kinds of entry have word timestamps, so the table's rows differ in nothing but speakers.
SpeechModel entry(bool speakers)
{
    SpeechModel model;
    model.speakers = speakers;
    model.timestamps = SpeechModel::Timestamps::word;
    return model;
}

} // namespace

void ModelSpeakersChecks::checkSpeakersFilter()
{
    const auto suite = isolatedDefaults();
    SpeechOptionRefusals refusals(suite->launch());
    SpeechModelTable table;
    table.models = {{kNova, entry(true)}, {kWhisper, entry(false)}, {kGrok, entry(true)}};
    // By position: the search words, zero retention only, speakers only.
    const ModelBrowserModel::Filter speakersOnly{{}, false, true};
    // The table and the refusals are captured by reference, so a call made after remember() or
    // forget() sees the change.
    const auto passes = [&](const ModelInfo& info, const ModelBrowserModel::Filter& filter) {
        return ModelBrowserModel::lists(info, filter, table, refusals);
    };
    const auto tellsSpeakersApart
        = [&](Route route, const QString& id) { return passes(describedModel(route, id), speakersOnly); };

    check(tellsSpeakersApart(Route::openRouter, kNova) && tellsSpeakersApart(Route::openRouter, kGrok),
          QStringLiteral("Speakers only keeps the models the table says tell speakers apart"));
    check(!tellsSpeakersApart(Route::openRouter, kWhisper),
          QStringLiteral("and leaves out one the table says doesn't"));
    // This id has no row in the table. Unknown counts as no under the filter, while the default
    // filter lists the model.
    const ModelInfo unknown = describedModel(Route::openRouter, QStringLiteral("acme/listen-1"));
    check(!passes(unknown, speakersOnly) && passes(unknown, {}),
          QStringLiteral("a model whose abilities are unknown is left out, and listed again without the filter"));
    // The table has no row for this id either, yet it passes: on this route the answer doesn't
    // come from the table.
    check(tellsSpeakersApart(Route::gemini, QStringLiteral("gemini-3.5-transcribe")),
          QStringLiteral("the direct Gemini route tells speakers apart"));
    // What Settings → Transcription and the missing-transcript view show, on both routes to the model.
    const auto abilitySays = [&](Route route, const QString& id) {
        const std::optional<SpeechAbilities> abilities = SpeechAbilities::of({route, id}, table, refusals);
        return abilities && abilities->speakers == true;
    };
    // Read before the refusal is remembered; without it, the check below would also pass if the
    // abilities had never named speakers.
    const bool toldBefore = abilitySays(Route::openRouter, kGrok) && abilitySays(Route::account, kGrok);
    // Kept by model id without a route, so one refusal changes the answer for both the OpenRouter
    // and the account route.
    refusals.remember(SpeechOption::diarize, kGrok);
    check(!tellsSpeakersApart(Route::openRouter, kGrok) && tellsSpeakersApart(Route::openRouter, kNova),
          QStringLiteral("a model that refused speakers in an earlier transcription is left out"));
    check(toldBefore && !abilitySays(Route::openRouter, kGrok) && !abilitySays(Route::account, kGrok)
              && abilitySays(Route::openRouter, kNova),
          QStringLiteral("and the abilities shown for it say so too"));
    refusals.forget(kGrok);
    check(tellsSpeakersApart(Route::openRouter, kGrok), QStringLiteral("and listed again once Settings asks it again"));

    const ModelInfo nova
        = describedModel(Route::openRouter, kNova, QStringLiteral("Nova 3"), QStringLiteral("Deepgram"));
    const ModelInfo whisper
        = describedModel(Route::openRouter, kWhisper, QStringLiteral("Whisper 1"), QStringLiteral("OpenAI"));
    const QStringList whisperWord{QStringLiteral("whisper")};
    // Nova matches both "deep" and "nova" but not "whisper"; Whisper matches its word and passes
    // only while the speakers filter is off.
    check(passes(nova, {{QStringLiteral("deep"), QStringLiteral("nova")}, false, true})
              && !passes(nova, {whisperWord, false, true}) && passes(whisper, {whisperWord, false, false})
              && !passes(whisper, {whisperWord, false, true}),
          QStringLiteral("it composes with the search: every word must match, and the filter still holds"));
    const ModelBrowserModel::Filter both{{}, true, true};
    // Copies, so that nova itself stays without zero retention and can fail the combined filter on
    // that point alone.
    ModelInfo keepsNoData = nova;
    keepsNoData.zeroRetention = true;
    ModelInfo whisperKeepsNoData = whisper;
    whisperKeepsNoData.zeroRetention = true;
    check(passes(keepsNoData, both) && !passes(nova, both) && !passes(whisperKeepsNoData, both),
          QStringLiteral("and with Zero retention only: a model must pass both"));
}

} // namespace pm
