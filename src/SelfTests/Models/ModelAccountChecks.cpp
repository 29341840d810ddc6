#include "SelfTests/Models/ModelAccountChecks.h"

#include "Analysis/ChatCompletionsEngine.h"
#include "App/SettingsNavigation.h"
#include "Core/AppInfo.h"
#include "Core/ParleyminderAddresses.h"
#include "Models/AccountLink.h"
#include "Models/CountingSecrets.h"
#include "Models/OpenRouterError.h"
#include "Models/ZeroRetentionRefusal.h"
#include "SelfTests/Models/FactoryRig.h"
#include "Transcription/OpenRouterSpeechEngine.h"

namespace pm {

namespace {

using Readiness = EngineFactory::Readiness;
using Region = OpenRouterAPI::Region;
using Tab = SettingsNavigation::Tab;

const QString kOpenRouter = QStringLiteral("OpenRouter");

QString origin(const char* host)
{
    return QStringLiteral("https://") + QLatin1String(host);
}

QString urlText(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

// An engine's address for a detail: "none" when the engine wasn't of the type expected.
QString addressOrNone(const std::optional<QUrl>& address)
{
    return address ? urlText(*address) : QStringLiteral("none");
}

QString messageOrReady(const Readiness& readiness)
{
    return readiness.message().value_or(QStringLiteral("ready"));
}

const OpenRouterSpeechEngine* speechEngineOf(const std::unique_ptr<SpeechEngine>& engine)
{
    return dynamic_cast<const OpenRouterSpeechEngine*>(engine.get());
}

const ChatCompletionsEngine* chatEngineOf(const std::unique_ptr<TextEngine>& engine)
{
    return dynamic_cast<const ChatCompletionsEngine*>(engine.get());
}

} // namespace

// Signed out and signed in to the account, and what its credit and token errors offer.
void ModelAccountChecks::checkAccount(FactoryRig& rig)
{
    const ModelChoice accountMAI{Route::account, QStringLiteral("microsoft/mai-transcribe-2")};
    const ModelChoice accountSonnet{Route::account, FactoryRig::sonnetAccountModel().id};
    const Readiness signedOut = rig.keyless.readiness(accountMAI, Capability::transcription);
    check(signedOut == Readiness::missingKey(Credential::account)
              && signedOut.message() == QStringLiteral("Not signed in to Parleyminder: sign in in Settings → Models.")
              && SettingsNavigation::settingsTab(signedOut) == Tab::models
              && FactoryRig::failsWith([&] { rig.keyless.textEngine(accountSonnet); },
                                       Readiness::missingKey(Credential::account)),
          QStringLiteral("not signed in: says so, Set Up a Model… opens Settings → Models, and no engine is built"));

    EngineFactory account = rig.factory(std::make_shared<CountingSecrets>(
        QHash<Credential, QString>{{Credential::account, QLatin1String(FactoryRig::kAccountToken)}}));
    account.speechTable.models.insert(accountMAI.model, FactoryRig::maiEntry());
    account.speechRefusals = rig.refusals.get();
    const std::unique_ptr<SpeechEngine> accountSpeech = account.speechEngine(accountMAI);
    const OpenRouterSpeechEngine* gatewaySpeech = speechEngineOf(accountSpeech);
    check(
        gatewaySpeech && account.readiness(accountMAI, Capability::transcription) == Readiness::ready()
            && gatewaySpeech->connection().token == QLatin1String(FactoryRig::kAccountToken)
            && gatewaySpeech->connection().baseURL == ParleyminderAddresses::apiAddress()
            && gatewaySpeech->settings().provider == QStringLiteral("Parleyminder") && gatewaySpeech->settings().entry
            && gatewaySpeech->settings().entry->speakers == true,
        QStringLiteral("signed in: an OpenRouter-shaped engine at the gateway, with the token and what the table says "
                       "of the model"),
        gatewaySpeech ? urlText(gatewaySpeech->connection().baseURL) : QStringLiteral("nil"));
    account.textModels = {{Route::account, {FactoryRig::sonnetAccountModel()}}};
    const std::unique_ptr<TextEngine> accountText = account.textEngine(accountSonnet);
    const ChatCompletionsEngine* gatewayChat = chatEngineOf(accountText);
    check(gatewayChat && gatewayChat->connection().baseURL == ParleyminderAddresses::apiAddress()
              && gatewayChat->connection().token == QLatin1String(FactoryRig::kAccountToken)
              && gatewayChat->dialect().provider == QStringLiteral("Parleyminder")
              && gatewayChat->connection().info == FactoryRig::sonnetAccountModel()
              && gatewayChat->connection().alternatives == QList<ModelInfo>{FactoryRig::sonnetAccountModel()},
          QStringLiteral("and a chat completions engine there too, with the account's list"));
    const QString euros = FactoryRig::sonnetAccountModel().price.summary();
    check(euros == QStringLiteral("€4.40 / €22 per M tokens"), QStringLiteral("the account's prices are in euros"),
          euros);
    const OpenRouterError tokenRejected = OpenRouterError::keyRejected(QStringLiteral("Parleyminder"));
    check(OpenRouterError::outOfCredits(QStringLiteral("Parleyminder"), QString(), CreditLimit::balance()).accountLink()
                  == AccountLink::addParleyminderCredit()
              && urlText(AccountLink::addParleyminderCredit().url) == QStringLiteral("parleyminder://account")
              && OpenRouterError::outOfCredits(kOpenRouter, QString(), CreditLimit::balance()).accountLink()
                     == AccountLink::addCredits()
              && SettingsNavigation::fixing(tokenRejected) == Tab::models
              && tokenRejected.localizedDescription().contains(QStringLiteral("Sign in again")),
          QStringLiteral("out of Parleyminder credit offers Add Credit…, which opens the window's Add Credit sheet; a "
                         "token no longer recognized says to sign in again"));
}

// OpenRouter's Europe region: where its engines go, and what it doesn't offer.
void ModelAccountChecks::checkRegions(FactoryRig& rig)
{
    EngineFactory europe = rig.openRouterKeyed;
    europe.openRouterRegion = Region::europe;
    const ModelChoice gpt{Route::openRouter, FactoryRig::gptModel().id};
    const ModelChoice voxtral{Route::openRouter, FactoryRig::voxtralModel().id};
    const std::unique_ptr<TextEngine> europeText = europe.textEngine(gpt);
    const std::unique_ptr<SpeechEngine> europeSpeech = europe.speechEngine(voxtral);
    const ChatCompletionsEngine* europeChat = chatEngineOf(europeText);
    const OpenRouterSpeechEngine* europeTranscriber = speechEngineOf(europeSpeech);
    const OpenRouterSpeechEngine* globalTranscriber = speechEngineOf(rig.globalWhisper);
    const QString europeAPI = origin(AppInfo::kOpenRouterEuropeHost) + QStringLiteral("/api/v1");
    check(europeChat && urlText(europeChat->connection().baseURL) == europeAPI && europeTranscriber
              && urlText(europeTranscriber->connection().baseURL) == europeAPI
              && europeChat->connection().token == QLatin1String(FactoryRig::kOpenRouterKey) && globalTranscriber
              && globalTranscriber->connection().baseURL == OpenRouterAPI::address(),
          QStringLiteral("in Europe, prompts and transcriptions go to ") + QLatin1String(AppInfo::kOpenRouterEuropeHost)
              + QStringLiteral("; Global's engines stay on ") + QLatin1String(AppInfo::kOpenRouterHost),
          addressOrNone(europeChat ? std::optional(europeChat->connection().baseURL) : std::nullopt) + QStringLiteral(", ")
              + addressOrNone(europeTranscriber ? std::optional(europeTranscriber->connection().baseURL) : std::nullopt));

    europe.transcriptionModels = {FactoryRig::voxtralModel()};
    const ModelChoice mai{Route::openRouter, FactoryRig::maiModel().id};
    const Readiness notInEurope = europe.readiness(mai, Capability::transcription);
    check(
        notInEurope == Readiness::notInRegion(Region::europe, Capability::transcription)
            && notInEurope.reason() == QStringLiteral("not offered in Europe")
            && notInEurope.message()
                   == QStringLiteral("This model isn't offered in OpenRouter's Europe region: choose another model in "
                                     "Settings → Transcription, or another region in Settings → Models.")
            && SettingsNavigation::settingsTab(notInEurope) == Tab::transcription,
        QStringLiteral(
            "a model Europe's list doesn't have: not offered there, and Set Up a Model… opens Transcription"),
        messageOrReady(notInEurope));
    check(FactoryRig::failsWith([&] { europe.speechEngine(mai); }, notInEurope)
              && europe.readiness(voxtral, Capability::transcription) == Readiness::ready(),
          QStringLiteral("no engine is built for it; Voxtral Mini Transcribe, which Europe lists, is ready"));
    const ModelChoice unlisted{Route::openRouter, QStringLiteral("acme/unlisted")};
    const Readiness promptsNotInEurope = europe.readiness(unlisted, Capability::prompts);
    check(promptsNotInEurope == Readiness::notInRegion(Region::europe, Capability::prompts)
              && SettingsNavigation::settingsTab(promptsNotInEurope) == Tab::prompts
              && promptsNotInEurope.message().value_or(QString()).contains(
                  QStringLiteral("choose another model in Settings → Prompts, or another region"))
              && FactoryRig::failsWith([&] { europe.textEngine(unlisted); }, promptsNotInEurope)
              && europe.readiness(gpt, Capability::prompts) == Readiness::ready(),
          QStringLiteral("for prompts, the same against the region's text models: Prompts' tab, and no engine"),
          messageOrReady(promptsNotInEurope));
    EngineFactory emptyList = europe;
    emptyList.transcriptionModels.clear();
    EngineFactory global = europe;
    global.openRouterRegion = Region::global;
    check(emptyList.readiness(mai, Capability::transcription) == Readiness::ready()
              && global.readiness(mai, Capability::transcription) == Readiness::ready()
              && europe.readiness({Route::claudeCode, QStringLiteral("sonnet")}, Capability::prompts)
                     == Readiness::ready(),
          QStringLiteral("a region whose list isn't known yet, Global, and the other routes: ready"));
    EngineFactory keylessEurope = rig.factory();
    keylessEurope.openRouterRegion = Region::europe;
    keylessEurope.transcriptionModels = europe.transcriptionModels;
    check(keylessEurope.readiness(mai, Capability::transcription) == Readiness::missingKey(Credential::openRouter),
          QStringLiteral("a missing key is said before the region"));
    const OpenRouterError wrongRegion
        = OpenRouterError::wrongRegion(kOpenRouter, {Region::europe}, QStringLiteral("…"));
    check(SettingsNavigation::fixing(wrongRegion) == Tab::models
              && SettingsNavigation::fixing(OpenRouterError::wrongRegion(kOpenRouter, {}, QStringLiteral("…")))
                     == Tab::models
              && !SettingsNavigation::fixing(OpenRouterError::refused(kOpenRouter, QStringLiteral("Input was flagged")))
              && SettingsNavigation::fixing(EngineFactory::NotReady(promptsNotInEurope)) == Tab::prompts
              && !AccountLink::fixing(wrongRegion),
          QStringLiteral("a request in a region the key may not use: Set Up a Model… opens Models, where Region is"));
}

// Refused for zero data retention: the models suggested, and where the setting is.
void ModelAccountChecks::checkZeroRetention(FactoryRig& rig)
{
    EngineFactory zeroRetention = rig.openRouterKeyed;
    zeroRetention.transcriptionModels = {FactoryRig::maiModel()};
    const OpenRouterSpeechEngine* globalTranscriber = speechEngineOf(rig.globalWhisper);
    const std::unique_ptr<SpeechEngine> suggesting
        = zeroRetention.speechEngine({Route::openRouter, QStringLiteral("openai/whisper-1")});
    const OpenRouterSpeechEngine* suggestingTranscriber = speechEngineOf(suggesting);
    check(suggestingTranscriber
              && suggestingTranscriber->connection().alternatives == QList<ModelInfo>{FactoryRig::maiModel()}
              && globalTranscriber && globalTranscriber->connection().alternatives.isEmpty(),
          QStringLiteral("the transcription engine gets the region's transcription models, to suggest one that keeps "
                         "no data"));
    const ZeroRetentionRefusal transcriptionRefusal(QStringLiteral("Whisper 1"), Capability::transcription,
                                                    FactoryRig::maiModel());
    const ZeroRetentionRefusal promptsRefusal(QStringLiteral("GPT-6.1 Sol"), Capability::prompts, std::nullopt);
    const OpenRouterError bareRefusal = OpenRouterError::zeroRetention(
        kOpenRouter, QStringLiteral("No endpoints found matching your data policy (Zero data retention)."));
    check(SettingsNavigation::fixing(transcriptionRefusal) == Tab::transcription
              && SettingsNavigation::fixing(promptsRefusal) == Tab::prompts && !SettingsNavigation::fixing(bareRefusal),
          QStringLiteral("refused for zero data retention: Set Up a Model… opens the capability's tab, where another "
                         "model is chosen; the bare error has none"));
    check(AccountLink::fixing(transcriptionRefusal) == AccountLink::privacy()
              && AccountLink::fixing(promptsRefusal) == AccountLink::privacy()
              && AccountLink::fixing(bareRefusal) == AccountLink::privacy()
              && AccountLink::privacy().url == OpenRouterAPI::privacyPage()
              && urlText(OpenRouterAPI::privacyPage())
                     == origin(AppInfo::kOpenRouterHost) + QStringLiteral("/settings/privacy"),
          QStringLiteral("and each links to Privacy on OpenRouter, where the setting is"));
}

} // namespace pm
