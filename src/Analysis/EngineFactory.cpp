#include "Analysis/EngineFactory.h"

#include "Analysis/ClaudeCode.h"
#include "Transcription/GeminiSpeechEngine.h"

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

std::unique_ptr<SpeechEngine> EngineFactory::speechEngine(const ModelChoice& choice) const
{
    if (!serves(choice.route, Capability::transcription))
        throw NotReady(Readiness::unsupported(choice.route, Capability::transcription));
    const QString apiKey = key(choice.route);
    if (choice.route == Route::gemini)
        return std::make_unique<GeminiSpeechEngine>(apiKey, transport, pacing);
    const Readiness region = regionReadiness(choice, Capability::transcription);
    if (region != Readiness::ready())
        throw NotReady(region);
    // The OpenRouter and account engines are built here once their engine exists.
    throw NotReady(Readiness::unsupported(choice.route, Capability::transcription));
}

} // namespace pm
