#include "SelfTests/Models/ModelCredentialsChecks.h"

#include "Models/CountingSecrets.h"
#include "Models/Credential.h"
#include "Models/CredentialStore.h"

namespace pm {

namespace {

const QString kProductService = QStringLiteral("com.northwick.parleyminder");

CredentialStore storeWith(const QString& variable, const QString& value)
{
    return {std::make_shared<CountingSecrets>(), {{variable, value}}};
}

// The secret's value, a blank and where it came from: "key environment"; empty without one.
QString secretText(const std::optional<CredentialStore::Secret>& secret)
{
    if (!secret)
        return {};
    return secret->value + QLatin1Char(' ')
           + (secret->source == CredentialStore::Source::settings ? QStringLiteral("settings")
                                                                  : QStringLiteral("environment"));
}

} // namespace

void ModelCredentialsChecks::checkCredentials()
{
    check(keychainService(Credential::gemini) == QStringLiteral("com.northwick.murmurcastle"),
          QStringLiteral("the Gemini key keeps its keyring item, so a saved key carries over"));
    check(environmentVariable(Credential::gemini) == QStringLiteral("GEMINI_API_KEY"),
          QStringLiteral("GEMINI_API_KEY still works"));
    check(keychainService(Credential::openRouter) == kProductService
              && keychainService(Credential::openRouter) != keychainService(Credential::gemini)
              && environmentVariable(Credential::openRouter) == QStringLiteral("OPENROUTER_API_KEY"),
          QStringLiteral("the OpenRouter key has its own keyring item, or OPENROUTER_API_KEY"));
    check(title(Credential::anthropic) == QStringLiteral("Anthropic API key")
              && keychainService(Credential::anthropic) == kProductService
              && environmentVariable(Credential::anthropic) == QStringLiteral("ANTHROPIC_API_KEY"),
          QStringLiteral("the Anthropic key has its own keyring item, or ANTHROPIC_API_KEY"));
    bool everyInModels = true;
    for (const Credential credential : allCases<Credential>())
        everyInModels = everyInModels && setUpPlace(credential) == QStringLiteral("Settings → Models");
    check(everyInModels, QStringLiteral("every key is set up in Settings → Models"));
    check(title(Credential::account) == QStringLiteral("Parleyminder account token")
              && keychainService(Credential::account) == kProductService
              && environmentVariable(Credential::account) == QStringLiteral("PARLEYMINDER_ACCOUNT_TOKEN"),
          QStringLiteral("the account's token has its own keyring item, or PARLEYMINDER_ACCOUNT_TOKEN"));

    const QString anthropicKey = QStringLiteral("sk-ant-model-checks");
    const CredentialStore k1 = storeWith(QStringLiteral("ANTHROPIC_API_KEY"), anthropicKey);
    check(secretText(k1.secret(Credential::anthropic)) == anthropicKey + QStringLiteral(" environment"),
          QStringLiteral("ANTHROPIC_API_KEY from the environment is used when no key is saved, like GEMINI_API_KEY"));
    const QString environmentKey = QStringLiteral("gemini-environment-key");
    const CredentialStore k2
        = storeWith(QStringLiteral("GEMINI_API_KEY"), QStringLiteral("  ") + environmentKey + QStringLiteral(" \n"));
    check(secretText(k2.secret(Credential::gemini)) == environmentKey + QStringLiteral(" environment")
              && k2.source(Credential::gemini) == CredentialStore::Source::environment,
          QStringLiteral("without a saved key, the environment's, trimmed"));
    const QString savedKey = QStringLiteral("gemini-saved-key");
    k2.storage->write(QLatin1Char(' ') + savedKey + QLatin1Char(' '), Credential::gemini);
    check(secretText(k2.secret(Credential::gemini)) == savedKey + QStringLiteral(" settings")
              && k2.source(Credential::gemini) == CredentialStore::Source::settings,
          QStringLiteral("a saved key wins over the environment"));
    k2.storage->write(QString(), Credential::gemini);
    check(!k2.storage->exists(Credential::gemini), QStringLiteral("saving an empty key removes it"));
    const CredentialStore k3 = storeWith(QStringLiteral("GEMINI_API_KEY"), QStringLiteral("   "));
    check(!k3.source(Credential::gemini), QStringLiteral("a blank environment variable is no key"));
}

} // namespace pm
