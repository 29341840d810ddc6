#include "Analysis/EngineFactory.h"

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

namespace {
// Seconds one slice request through OpenRouter or the gateway may take.
constexpr double kSpeechTimeout = 180;
}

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
    const QList<ModelInfo> offered
        = capability == Capability::prompts ? textModels.value(Route::openRouter) : transcriptionModels;
    // An empty list hasn't been loaded yet: it can't tell that the model is missing.
    if (offered.isEmpty())
        return Readiness::ready();
    for (const ModelInfo& model : offered) {
        if (model.id == choice.model)
            return Readiness::ready();
    }
    return Readiness::notInRegion(openRouterRegion, capability);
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
    EngineConnection connection;
    connection.token = key(choice.route);
    connection.alternatives = textModels.value(choice.route);
    for (const ModelInfo& model : std::as_const(connection.alternatives)) {
        if (model.id == choice.model) {
            connection.info = model;
            break;
        }
    }
    connection.transport = transport;
    connection.pacing = pacing;
    if (choice.route == Route::anthropic) {
        connection.baseURL = AnthropicAPI::address();
        return std::make_unique<AnthropicEngine>(std::move(connection));
    }
    connection.baseURL = gatewayAddress;
    if (choice.route == Route::openRouter) {
        const Readiness region = regionReadiness(choice, Capability::prompts);
        if (region != Readiness::ready())
            throw NotReady(region);
        connection.baseURL = address(openRouterRegion);
    } else if (choice.route == Route::gemini) {
        connection.baseURL = GeminiModels::chatAddress();
    }
    return std::make_unique<ChatCompletionsEngine>(std::move(connection),
                                                   *ChatCompletionsEngine::Dialect::of(choice.route));
}

std::unique_ptr<SpeechEngine> EngineFactory::speechEngine(const ModelChoice& choice) const
{
    if (!serves(choice.route, Capability::transcription))
        throw NotReady(Readiness::unsupported(choice.route, Capability::transcription));
    const QString apiKey = key(choice.route);
    if (choice.route == Route::gemini)
        return std::make_unique<GeminiSpeechEngine>(apiKey, transport, pacing);
    OpenRouterSpeechEngine::Settings settings;
    settings.model = choice.model;
    settings.token = apiKey;
    if (const auto entry = speechTable.models.constFind(choice.model); entry != speechTable.models.cend())
        settings.entry = *entry;
    settings.pacing = pacing;
    settings.timeout = kSpeechTimeout;
    if (choice.route == Route::account) {
        settings.alternatives = accountTranscriptionModels;
        settings.baseURL = gatewayAddress;
        settings.provider = QStringLiteral("Parleyminder");
    } else {
        const Readiness region = regionReadiness(choice, Capability::transcription);
        if (region != Readiness::ready())
            throw NotReady(region);
        settings.alternatives = transcriptionModels;
        settings.baseURL = address(openRouterRegion);
        settings.provider = QStringLiteral("OpenRouter");
    }
    if (!speechRefusals)
        throw std::logic_error("an engine factory needs the speech refusals store");
    return std::make_unique<OpenRouterSpeechEngine>(std::move(settings), *speechRefusals, transport);
}

} // namespace pm
