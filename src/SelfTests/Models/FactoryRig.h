#pragma once
// What the engine factory's checks share from their first to their last: the paths the fake
// Claude Code locator was asked, a transport that answers every request with a 500 (nothing is
// sent), a defaults suite of their own for the refusals store, the keyless and OpenRouter-key
// factories, and the engine the OpenRouter checks built first. Main thread; the locator may be
// called from any.

#include "Analysis/EngineFactory.h"
#include "Foundation/LockedValues.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace pm {

class MockTransport;
class SecretStorage;
class SpeechEngine;
class SpeechOptionRefusals;
class ThrowAwayDefaults;

struct FactoryRig {
    // Where the fake locator finds Claude Code, and the path Settings names.
    static constexpr char kClaudeLocation[] = "/opt/claude";
    static constexpr char kClaudePath[] = "~/bin/claude";

    FactoryRig();
    ~FactoryRig();
    FactoryRig(const FactoryRig&) = delete;
    FactoryRig& operator=(const FactoryRig&) = delete;

    // A factory over the secrets (new, empty ones when none) and the environment, its other
    // fields as the program leaves them before the catalog loads; no refusals store.
    EngineFactory factory(std::shared_ptr<SecretStorage> secrets = {}, QHash<QString, QString> environment = {},
                          bool claudeFound = true) const;
    // Whether building threw NotReady with that readiness; an engine or any other error is false.
    static bool failsWith(const std::function<void()>& build, const EngineFactory::Readiness& readiness);

    // Fake keys, each saved for one factory only.
    static constexpr char kOpenRouterKey[] = "sk-or-model-checks-saved";
    static constexpr char kAccountToken[] = "pm-account-model-checks";
    static constexpr char kGeminiKey[] = "gemini-model-checks-saved";
    static constexpr char kEnvironmentGeminiKey[] = "gemini-model-checks-environment";
    static constexpr char kAnthropicKey[] = "sk-ant-model-checks-saved";
    static constexpr char kSecondGeminiKey[] = "gemini-model-checks-second";

    // The models and speech-table entries the checks describe.
    static SpeechModel whisperEntry();
    static SpeechModel maiEntry();
    static ModelInfo gptModel();
    static ModelInfo sonnetAccountModel();
    static ModelInfo voxtralModel();
    static ModelInfo maiModel();
    static ModelInfo opusModel();
    static ModelInfo flashModel();

    std::shared_ptr<LockedValues<QString>> askedPaths;
    std::shared_ptr<MockTransport> transport;
    // Before the refusals store over it, which the engines below hold.
    std::unique_ptr<ThrowAwayDefaults> defaults;
    std::unique_ptr<SpeechOptionRefusals> refusals;
    EngineFactory keyless;
    EngineFactory openRouterKeyed;               // made and changed by the OpenRouter checks
    std::unique_ptr<SpeechEngine> globalWhisper; // the OpenRouter checks' first engine
};

} // namespace pm
