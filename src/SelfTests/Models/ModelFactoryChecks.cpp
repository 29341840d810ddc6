#include "SelfTests/Models/ModelFactoryChecks.h"

#include "SelfTests/Models/ModelAccountChecks.h"
#include "SelfTests/Models/ModelClaudeCodeChecks.h"

#include "Analysis/ChatCompletionsEngine.h"
#include "App/SettingsNavigation.h"
#include "Models/AnthropicError.h"
#include "Models/CountingSecrets.h"
#include "Models/OpenRouterError.h"
#include "SelfTests/Models/FactoryRig.h"
#include "SelfTests/Models/ModelCheckTexts.h"
#include "Transcription/OpenRouterSpeechEngine.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "Transcription/TranscriptionError.h"

namespace pm {

namespace {

using Readiness = EngineFactory::Readiness;
using Tab = SettingsNavigation::Tab;

const ModelChoice kGeminiTranscriptionChoice{Route::gemini, QStringLiteral("gemini-3.5-transcribe")};
const ModelChoice kWhisperChoice{Route::openRouter, QStringLiteral("openai/whisper-1")};

bool fixedOn(const std::exception& error, std::optional<Tab> tab)
{
    return SettingsNavigation::fixing(error) == tab;
}

} // namespace

void ModelFactoryChecks::checkFactory()
{
    FactoryRig rig;
    checkMissingKeys(rig);
    checkOpenRouterKey(rig);
    ModelAccountChecks account(*this);
    account.checkAccount(rig);
    account.checkRegions(rig);
    account.checkZeroRetention(rig);
    ModelClaudeCodeChecks others(*this);
    others.checkGeminiKeys(rig);
    others.checkClaudeCode(rig);
    others.checkOtherRoutes(rig);
}

void ModelFactoryChecks::checkMissingKeys(FactoryRig& rig)
{
    const Readiness noGemini = rig.keyless.readiness(kGeminiTranscriptionChoice, Capability::transcription);
    check(noGemini == Readiness::missingKey(Credential::gemini)
              && noGemini.message()
                     == QStringLiteral("No Gemini API key: add one in Settings → Models, or set GEMINI_API_KEY."),
          QStringLiteral("Gemini without a key: says which key and where it goes"));
    const Readiness askedAgain = rig.keyless.readiness(kGeminiTranscriptionChoice, Capability::transcription);
    check(askedAgain.reason() == QStringLiteral("no Gemini API key")
              && SettingsNavigation::settingsTab(askedAgain) == Tab::models,
          QStringLiteral("logged as “no Gemini API key”; Set Up a Model… opens Settings → Models"));
    const Readiness noOpenRouter = rig.keyless.readiness(kWhisperChoice, Capability::transcription);
    check(
        noOpenRouter == Readiness::missingKey(Credential::openRouter)
            && noOpenRouter.message()
                   == QStringLiteral("No OpenRouter API key: add one in Settings → Models, or set OPENROUTER_API_KEY.")
            && SettingsNavigation::settingsTab(noOpenRouter) == Tab::models
            && FactoryRig::failsWith([&] { rig.keyless.speechEngine(kWhisperChoice); },
                                     Readiness::missingKey(Credential::openRouter)),
        QStringLiteral("an OpenRouter model without a key: says which key and where it goes, and no engine is built"));
    check(fixedOn(EngineFactory::NotReady(Readiness::missingKey(Credential::gemini)), Tab::models)
              && fixedOn(EngineFactory::NotReady(Readiness::unsupported(Route::claudeCode, Capability::transcription)),
                         Tab::transcription)
              && fixedOn(OpenRouterError::keyRejected(QStringLiteral("OpenRouter")), Tab::models)
              && fixedOn(AnthropicError::keyRejected(), Tab::models)
              && fixedOn(TranscriptionError::invalidAPIKey(QStringLiteral("Gemini")), Tab::models)
              && fixedOn(OpenRouterError::outOfCredits(QStringLiteral("OpenRouter"), QString(), CreditLimit::balance()),
                         std::nullopt),
          QStringLiteral(
              "a failed transcription or analysis: Set Up a Model… for a key missing or rejected, not for a 402"));
}

// Makes the rig's OpenRouter-key factory and its first engine, which the later runs use.
void ModelFactoryChecks::checkOpenRouterKey(FactoryRig& rig)
{
    rig.openRouterKeyed = rig.factory(std::make_shared<CountingSecrets>(
        QHash<Credential, QString>{{Credential::openRouter, QLatin1String(FactoryRig::kOpenRouterKey)}}));
    rig.openRouterKeyed.speechTable.models.insert(kWhisperChoice.model, FactoryRig::whisperEntry());
    rig.openRouterKeyed.speechRefusals = rig.refusals.get();
    rig.globalWhisper = rig.openRouterKeyed.speechEngine(kWhisperChoice);
    const auto* whisperEngine = dynamic_cast<const OpenRouterSpeechEngine*>(rig.globalWhisper.get());
    check(whisperEngine && rig.openRouterKeyed.readiness(kWhisperChoice, Capability::transcription) == Readiness::ready()
              && whisperEngine->connection().token == QLatin1String(FactoryRig::kOpenRouterKey)
              && whisperEngine->settings().model == kWhisperChoice.model && whisperEngine->settings().entry
              && whisperEngine->settings().entry->speakers == false,
          QStringLiteral("with its key: an OpenRouter engine for the model, with what the table says of it"));
    const SpeechLimits whisperLimits{.longestAnnotatedSlice = 1800,
                                     .longestPlainSlice = 1800,
                                     .automaticSlice = 300,
                                     .slicesAtOnce = 3,
                                     .audioFormat = SliceFormat::aacMono16k,
                                     .speakers = false,
                                     .wordTimestamps = true,
                                     .segmentTimestamps = false};
    check(whisperEngine && whisperEngine->limits() == whisperLimits,
          QStringLiteral(
              "OpenRouter's limits: parts of 5 min when automatic, three at once, M4A, no speakers for Whisper"),
          whisperEngine ? ModelCheckTexts::limits(whisperEngine->limits()) : QStringLiteral("nil"));
    check(FactoryRig::failsWith([&] { rig.keyless.speechEngine(kGeminiTranscriptionChoice); },
                                Readiness::missingKey(Credential::gemini)),
          QStringLiteral("and no engine is built"));
    const ModelChoice gpt{Route::openRouter, FactoryRig::gptModel().id};
    check(rig.keyless.readiness(gpt, Capability::prompts) == Readiness::missingKey(Credential::openRouter)
              && FactoryRig::failsWith([&] { rig.keyless.textEngine(gpt); },
                                       Readiness::missingKey(Credential::openRouter)),
          QStringLiteral("an OpenRouter text model without a key: the key is missing, and no engine is built"));

    rig.openRouterKeyed.textModels = {{Route::openRouter, {FactoryRig::gptModel()}}};
    const std::unique_ptr<TextEngine> gptEngine = rig.openRouterKeyed.textEngine(gpt);
    const auto* chat = dynamic_cast<const ChatCompletionsEngine*>(gptEngine.get());
    check(chat && rig.openRouterKeyed.readiness(gpt, Capability::prompts) == Readiness::ready()
              && chat->connection().token == QLatin1String(FactoryRig::kOpenRouterKey)
              && chat->connection().baseURL == OpenRouterAPI::address() && chat->connection().info == FactoryRig::gptModel()
              && chat->connection().alternatives == QList<ModelInfo>{FactoryRig::gptModel()}
              && chat->dialect().headers
                     == QMap<QString, QString>{{QStringLiteral("X-OpenRouter-Title"), QStringLiteral("Parleyminder")}},
          QStringLiteral(
              "with its key: a chat completions engine on OpenRouter, with what the catalog says of the model"));
    const std::unique_ptr<TextEngine> unlisted
        = rig.openRouterKeyed.textEngine({Route::openRouter, QStringLiteral("acme/unlisted")});
    const auto* unlistedChat = dynamic_cast<const ChatCompletionsEngine*>(unlisted.get());
    check(unlistedChat && !unlistedChat->connection().info,
          QStringLiteral("a model the catalog doesn't list is still sent to, unchecked"));
}

} // namespace pm
