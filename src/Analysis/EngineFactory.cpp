#include "Analysis/EngineFactory.h"

#include "Analysis/AnalysisLog.h"
#include "Analysis/AnthropicEngine.h"
#include "Analysis/ChatCompletionsEngine.h"
#include "Analysis/ClaudeCode.h"
#include "Analysis/ClaudeCodeEngine.h"
#include "Models/AnthropicAPI.h"
#include "Models/GeminiModels.h"
#include "Transcription/GeminiSpeechEngine.h"
#include "Transcription/OpenRouterSpeechEngine.h"

#include <stdexcept>

namespace pm {

EngineFactory::Locate EngineFactory::defaultLocate()
{
    return [](const QString& claudePath) { return ClaudeCode::locate(claudePath); };
}

EngineFactory::Readiness EngineFactory::readiness(const ModelChoice& choice, Capability capability) const
{
    if (!serves(choice.route, capability))
        return Readiness::unsupported(choice.route, capability);
    if (const std::optional<Credential> needed = credential(choice.route)) {
        if (!credentials.source(*needed))
            return Readiness::missingKey(*needed);
    } else if (!locateClaudeCode(claudePath)) {
        return Readiness::claudeCodeNotFound();
    }
    return regionReadiness(choice, capability);
}

EngineFactory::Readiness EngineFactory::regionReadiness(const ModelChoice& choice, Capability capability) const
{
    if (choice.route != Route::openRouter || openRouterRegion == OpenRouterAPI::Region::global)
        return Readiness::ready();
    const QList<ModelInfo> offered = models(Route::openRouter, capability);
    // An empty list hasn't been loaded yet: it can't tell that the model is missing.
    if (offered.isEmpty())
        return Readiness::ready();
    for (const ModelInfo& model : offered) {
        if (model.id == choice.model)
            return Readiness::ready();
    }
    return Readiness::notInRegion(openRouterRegion, capability);
}

QList<ModelInfo> EngineFactory::models(Route route, Capability capability) const
{
    if (capability == Capability::prompts)
        return textModels.value(route);
    if (route == Route::account)
        return accountTranscriptionModels;
    return route == Route::openRouter ? transcriptionModels : QList<ModelInfo>{};
}

QUrl EngineFactory::baseURL(const ModelChoice& choice, Capability capability) const
{
    switch (choice.route) {
    case Route::openRouter: {
        const Readiness region = regionReadiness(choice, capability);
        if (region != Readiness::ready())
            throw NotReady(region);
        return address(openRouterRegion);
    }
    case Route::anthropic:
        return AnthropicAPI::address();
    case Route::gemini:
        return capability == Capability::prompts ? GeminiModels::chatAddress() : GeminiModels::origin();
    case Route::account:
    case Route::claudeCode:
        break;
    }
    return gatewayAddress;
}

EngineConnection EngineFactory::connection(const ModelChoice& choice, Capability capability) const
{
    EngineConnection connection;
    connection.token = key(choice.route);
    connection.baseURL = baseURL(choice, capability);
    connection.alternatives = models(choice.route, capability);
    for (const ModelInfo& model : std::as_const(connection.alternatives)) {
        if (model.id == choice.model) {
            connection.info = model;
            break;
        }
    }
    connection.transport = transport;
    connection.pacing = pacing;
    connection.log = log ? log : AnalysisLog::function();
    return connection;
}

QString EngineFactory::key(Route route) const
{
    const Credential needed = *credential(route);
    const std::optional<CredentialStore::Secret> secret = credentials.secret(needed);
    if (!secret)
        throw NotReady(Readiness::missingKey(needed));
    return secret->value;
}

std::unique_ptr<TextEngine> EngineFactory::textEngine(const ModelChoice& choice) const
{
    if (choice.route == Route::claudeCode) {
        const std::optional<QString> executable = locateClaudeCode(claudePath);
        if (!executable)
            throw NotReady(Readiness::claudeCodeNotFound());
        return std::make_unique<ClaudeCodeEngine>(*executable);
    }
    EngineConnection textConnection = connection(choice, Capability::prompts);
    if (choice.route == Route::anthropic)
        return std::make_unique<AnthropicEngine>(std::move(textConnection));
    return std::make_unique<ChatCompletionsEngine>(std::move(textConnection),
                                                   *ChatCompletionsEngine::Dialect::of(choice.route));
}

std::unique_ptr<SpeechEngine> EngineFactory::speechEngine(const ModelChoice& choice) const
{
    if (!serves(choice.route, Capability::transcription))
        throw NotReady(Readiness::unsupported(choice.route, Capability::transcription));
    EngineConnection speechConnection = connection(choice, Capability::transcription);
    if (choice.route == Route::gemini)
        return std::make_unique<GeminiSpeechEngine>(std::move(speechConnection));
    OpenRouterSpeechEngine::Settings settings;
    settings.model = choice.model;
    if (const auto entry = speechTable.models.constFind(choice.model); entry != speechTable.models.cend())
        settings.entry = *entry;
    settings.provider = choice.route == Route::account ? QStringLiteral("Parleyminder") : QStringLiteral("OpenRouter");
    if (!speechRefusals)
        throw std::logic_error("an engine factory needs the speech refusals store");
    return std::make_unique<OpenRouterSpeechEngine>(std::move(speechConnection), std::move(settings), *speechRefusals);
}

} // namespace pm
