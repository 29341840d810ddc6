#include "Models/CountingSecrets.h"
#include "Models/CredentialStore.h"
#include "Models/KeychainStorage.h"
#include "Models/MemorySecrets.h"
#include "Platform/Secrets/KeychainPassword.h"

#include "Models/CredentialPrinters.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using Source = CredentialStore::Source;
using Secret = CredentialStore::Secret;

TEST(Credential, EachCaseHasItsFixedNamesVariableAndKeyringItem)
{
    struct Row {
        Credential credential;
        const char* raw;
        const char* title;
        const char* withArticle;
        const char* variable;
        const char* service;
        const char* label;
    };
    const Row rows[] = {
        {Credential::openRouter, "openRouter", "OpenRouter API key", "an OpenRouter API key", "OPENROUTER_API_KEY",
         "com.northwick.parleyminder", "Parleyminder: OpenRouter API key"},
        {Credential::gemini, "gemini", "Gemini API key", "a Gemini API key", "GEMINI_API_KEY",
         "com.northwick.murmurcastle", "Parleyminder: Gemini API key"},
        {Credential::anthropic, "anthropic", "Anthropic API key", "an Anthropic API key", "ANTHROPIC_API_KEY",
         "com.northwick.parleyminder", "Parleyminder: Anthropic API key"},
        {Credential::account, "account", "Parleyminder account token", "a Parleyminder account token",
         "PARLEYMINDER_ACCOUNT_TOKEN", "com.northwick.parleyminder", "Parleyminder: account token"},
    };
    QList<Credential> listed;
    for (const Row& row : rows) {
        listed.append(row.credential);
        EXPECT_EQ(rawValue(row.credential), row.raw);
        EXPECT_EQ(fromRaw<Credential>(row.raw), row.credential);
        EXPECT_EQ(title(row.credential), row.title);
        EXPECT_EQ(withArticle(row.credential), row.withArticle);
        EXPECT_EQ(environmentVariable(row.credential), row.variable);
        const KeychainPassword password = KeychainStorage::password(row.credential);
        EXPECT_EQ(password.service(), row.service);
        EXPECT_EQ(password.account(), row.variable);
        EXPECT_EQ(password.label(), row.label);
    }
    EXPECT_EQ(allCases<Credential>(), listed);
    EXPECT_EQ(fromRaw<Credential>("OpenRouter"), std::nullopt);
}

TEST(CredentialStore, ASavedSecretWinsElseTheTrimmedVariableElseNothing)
{
    struct Case {
        const char* what;
        std::optional<QString> saved;
        std::optional<QString> variable;
        std::optional<Secret> secret;
        std::optional<Source> source;
        std::optional<QString> environmentKey;
    };
    const Case cases[] = {
        {"variable only", std::nullopt, "  g-key  ", Secret{"g-key", Source::environment}, Source::environment, "g-key"},
        {"variable with line ends", std::nullopt, "\tg-key\r\n", Secret{"g-key", Source::environment},
         Source::environment, "g-key"},
        {"saved and variable", "saved-key", "  g-key  ", Secret{"saved-key", Source::settings}, Source::settings,
         "g-key"},
        {"saved only", "saved-key", std::nullopt, Secret{"saved-key", Source::settings}, Source::settings, std::nullopt},
        {"blank variable", std::nullopt, "   ", std::nullopt, std::nullopt, std::nullopt},
        {"empty variable", std::nullopt, "", std::nullopt, std::nullopt, std::nullopt},
        {"neither", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        CredentialStore store{std::make_shared<MemorySecrets>(), {}};
        store.storage->write(c.saved, Credential::gemini);
        if (c.variable)
            store.environment.insert("GEMINI_API_KEY", *c.variable);
        store.environment.insert("OPENROUTER_API_KEY", "another credential's key");
        store.environment.insert("gemini_api_key", "a name in another case");
        EXPECT_EQ(store.secret(Credential::gemini), c.secret) << c.what;
        EXPECT_EQ(store.source(Credential::gemini), c.source) << c.what;
        EXPECT_EQ(store.environmentKey(Credential::gemini), c.environmentKey) << c.what;
    }
}

TEST(CredentialStore, TheSourceIsToldWithoutReadingTheSecret)
{
    const auto storage = std::make_shared<CountingSecrets>();
    storage->write(QString("sk-saved"), Credential::anthropic);
    const CredentialStore store{storage, {}};
    EXPECT_EQ(store.source(Credential::anthropic), Source::settings);
    EXPECT_EQ(storage->readCount(), 0);
    EXPECT_EQ(store.secret(Credential::anthropic), (Secret{"sk-saved", Source::settings}));
    EXPECT_EQ(storage->readCount(), 1);
}

TEST(CredentialStore, TheEnvironmentIsASnapshotTakenWhenTheStoreIsMade)
{
    qputenv("ANTHROPIC_API_KEY", "  before  ");
    const CredentialStore store{std::make_shared<MemorySecrets>(), CredentialStore::processEnvironment()};
    qputenv("ANTHROPIC_API_KEY", "after");
    EXPECT_EQ(store.secret(Credential::anthropic), (Secret{"before", Source::environment}));
    const CredentialStore later{std::make_shared<MemorySecrets>(), CredentialStore::processEnvironment()};
    EXPECT_EQ(later.environmentKey(Credential::anthropic), "after");
    qunsetenv("ANTHROPIC_API_KEY");
}

TEST(MemorySecrets, KeepsTheTrimmedSecretAndRemovesOnBlank)
{
    MemorySecrets secrets({{Credential::account, "  token\n"}});
    EXPECT_EQ(secrets.read(Credential::account), "token");
    secrets.write(QString(" second "), Credential::account);
    EXPECT_EQ(secrets.read(Credential::account), "second");
    EXPECT_FALSE(secrets.exists(Credential::openRouter));
    for (const std::optional<QString>& removal : {std::optional<QString>(), std::optional<QString>(" \n\t")}) {
        secrets.write(QString("again"), Credential::account);
        secrets.write(removal, Credential::account);
        EXPECT_FALSE(secrets.exists(Credential::account));
        EXPECT_EQ(secrets.read(Credential::account), std::nullopt);
    }
}
