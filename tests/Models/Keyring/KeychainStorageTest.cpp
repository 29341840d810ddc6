#include "Foundation/SecretMask.h"
#include "Models/AnthropicHTTPError.h"
#include "Models/CredentialStore.h"
#include "Models/GeminiHTTPError.h"
#include "Models/KeychainStorage.h"
#include "Models/OpenRouterHTTPError.h"
#include "Network/MockTransport.h"
#include "Platform/Secrets/KeychainPassword.h"

#include "Models/CredentialPrinters.h"
#include "Support/Keyring.h"
#include "Support/QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pm;
namespace Keyring = pm::test::Keyring;

namespace {

#define SKIP_WITHOUT_KEYRING()                                                                                         \
    if (const std::optional<QString> reason = Keyring::missing())                                                      \
    GTEST_SKIP() << reason->toStdString()

// Starts from a keyring without any of the program's items.
void clearAll()
{
    for (const Credential credential : allCases<Credential>())
        Keyring::clear(keychainService(credential), environmentVariable(credential));
}

std::optional<QByteArray> lookup(const QString& service, const QString& account)
{
    return Keyring::secretTool({"lookup", "service", service, "account", account});
}

} // namespace

TEST(KeychainStorage, EachKeyIsSavedTrimmedUnderItsOwnItem)
{
    SKIP_WITHOUT_KEYRING();
    clearAll();
    struct Row {
        Credential credential;
        const char* service;
        const char* account;
        QString saved;
        QByteArray stored;
    };
    const Row rows[] = {
        {Credential::openRouter, "com.northwick.parleyminder", "OPENROUTER_API_KEY", "  sk-or-1\n", "sk-or-1"},
        {Credential::gemini, "com.northwick.murmurcastle", "GEMINI_API_KEY", "\tAIza-g\r\n", "AIza-g"},
        {Credential::anthropic, "com.northwick.parleyminder", "ANTHROPIC_API_KEY", "sk-ant-3", "sk-ant-3"},
        {Credential::account, "com.northwick.parleyminder", "PARLEYMINDER_ACCOUNT_TOKEN", " pm-token ", "pm-token"},
    };
    KeychainStorage storage;
    for (const Row& row : rows)
        storage.write(row.saved, row.credential);
    for (const Row& row : rows) {
        EXPECT_EQ(lookup(row.service, row.account), row.stored) << row.account;
        EXPECT_EQ(storage.read(row.credential), QString::fromUtf8(row.stored));
        EXPECT_TRUE(storage.exists(row.credential));
    }
}

TEST(KeychainStorage, ASecondSaveLeavesOneItemWithTheNewKey)
{
    SKIP_WITHOUT_KEYRING();
    clearAll();
    KeychainStorage storage;
    storage.write(QString("sk-or-1"), Credential::openRouter);
    storage.write(QString("sk-or-2"), Credential::openRouter);
    const QList<Keyring::Item> items = Keyring::items("com.northwick.parleyminder", "OPENROUTER_API_KEY");
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items, (QList<Keyring::Item>{{items[0].path, "Parleyminder: OpenRouter API key", "sk-or-2"}}));
}

// Reads take an item of any schema: one another program left must not outlive a save, or it
// would go on being read (or, blank, send reads to the environment).
TEST(KeychainStorage, ASaveLeavesOnlyTheNewKeyWhenAnotherProgramSavedOne)
{
    SKIP_WITHOUT_KEYRING();
    const QString service = "com.northwick.murmurcastle";
    const QString account = "GEMINI_API_KEY";
    const CredentialStore store{std::make_shared<KeychainStorage>(), {{account, "env-key"}}};
    for (const QByteArray& other : {QByteArray("AIza-other"), QByteArray(" \t ")}) {
        SCOPED_TRACE(other.toStdString());
        clearAll();
        ASSERT_TRUE(Keyring::secretTool({"store", "--label=Another program", "service", service, "account", account},
                                        other));
        store.storage->write(QString("AIza-new"), Credential::gemini);
        const QList<Keyring::Item> items = Keyring::items(service, account);
        ASSERT_FALSE(items.isEmpty());
        EXPECT_EQ(items, (QList<Keyring::Item>{{items[0].path, "Parleyminder: Gemini API key", "AIza-new"}}));
        EXPECT_EQ(store.secret(Credential::gemini),
                  (CredentialStore::Secret{"AIza-new", CredentialStore::Source::settings}));
        EXPECT_EQ(lookup(service, account), QByteArray("AIza-new"));
    }
}

TEST(KeychainStorage, ABlankSaveRemovesAndRemovingNothingSucceeds)
{
    SKIP_WITHOUT_KEYRING();
    clearAll();
    KeychainStorage storage;
    for (const std::optional<QString>& removal : {std::optional<QString>(), std::optional<QString>(""),
                                                  std::optional<QString>(" \n\t ")}) {
        storage.write(QString("sk-ant-1"), Credential::anthropic);
        storage.write(removal, Credential::anthropic);
        EXPECT_EQ(lookup("com.northwick.parleyminder", "ANTHROPIC_API_KEY"), std::nullopt);
        EXPECT_FALSE(storage.exists(Credential::anthropic));
        EXPECT_EQ(storage.read(Credential::anthropic), std::nullopt);
        EXPECT_NO_THROW(storage.write(removal, Credential::anthropic)) << "nothing left to remove";
    }
}

TEST(KeychainStorage, ItemsOtherProgramsSavedAreReadTrimmedAndBlankOnesCountAsNone)
{
    SKIP_WITHOUT_KEYRING();
    struct Case {
        QByteArray stored;
        std::optional<QString> read;
        std::optional<CredentialStore::Secret> secret;
    };
    const CredentialStore::Secret fromEnvironment{"env-key", CredentialStore::Source::environment};
    const Case cases[] = {
        {" k ", "k", CredentialStore::Secret{"k", CredentialStore::Source::settings}},
        {"\xff" "k", QString(QChar::ReplacementCharacter) + "k",
         CredentialStore::Secret{QString(QChar::ReplacementCharacter) + "k", CredentialStore::Source::settings}},
        {" \t ", std::nullopt, fromEnvironment},
    };
    const CredentialStore store{std::make_shared<KeychainStorage>(), {{"ANTHROPIC_API_KEY", " env-key "}}};
    for (const Case& c : cases) {
        clearAll();
        ASSERT_TRUE(Keyring::secretTool({"store", "--label=Another program", "service", "com.northwick.parleyminder",
                                         "account", "ANTHROPIC_API_KEY"},
                                        c.stored));
        EXPECT_EQ(store.storage->read(Credential::anthropic), c.read) << c.stored.toHex().constData();
        EXPECT_TRUE(store.storage->exists(Credential::anthropic));
        EXPECT_EQ(store.secret(Credential::anthropic), c.secret) << c.stored.toHex().constData();
    }
}

// A key read from the keyring is the program's to keep out of what it shows, as one read from
// the environment is: what a service repeats of either reaches its failures only masked.
TEST(KeychainStorage, WhatAServiceRepeatsOfAKeyFromTheKeyringOrTheEnvironmentIsMasked)
{
    SKIP_WITHOUT_KEYRING();
    clearAll();
    const struct {
        Credential credential;
        QString saved;
        QString environment;
    } keys[] = {
        {Credential::openRouter, "sk-or-v1-keyringSaved0123456789abcdef", "sk-or-v1-keyringEnv9876543210fedcba"},
        {Credential::gemini, "AIzaSyKeyringSaved0123456789abcdefgh", "AIzaSyKeyringEnv9876543210zyxwvuts"},
        {Credential::anthropic, "sk-ant-api03-keyringSaved0123456789", "sk-ant-api03-keyringEnv9876543210"},
        {Credential::account, "pmt_keyringSaved_0123456789abcdef", "pmt_keyringEnv_9876543210fedcba"},
    };
    KeychainStorage storage;
    QHash<QString, QString> environment;
    for (const auto& key : keys) {
        storage.write(key.saved, key.credential);
        environment.insert(environmentVariable(key.credential), key.environment);
    }
    const CredentialStore store{std::make_shared<KeychainStorage>(), environment};
    for (const auto& key : keys)
        ASSERT_EQ(store.secret(key.credential), (CredentialStore::Secret{key.saved, CredentialStore::Source::settings}));

    for (const auto& key : keys) {
        for (const QString& secret : {key.saved, key.environment}) {
            const QString repeated = QStringLiteral("Upstream failed for the key ") + secret;
            const QJsonObject error{{"code", 500}, {"message", repeated}, {"type", "api_error"}};
            const HTTPResponse answer = MockTransport::response(
                500, QJsonDocument(QJsonObject{{"error", error}}).toJson(QJsonDocument::Compact),
                {{"content-type", "application/json"}});
            const QString texts[] = {OpenRouterHTTPError(answer).localizedDescription(),
                                     GeminiHTTPError(answer).localizedDescription(),
                                     AnthropicHTTPError(answer).localizedDescription()};
            for (const QString& text : texts) {
                EXPECT_TRUE(text.contains("Upstream failed for the key " + SecretMask::maskOf(secret)))
                    << text.toStdString();
                for (qsizetype from = 0; from + SecretMask::kLongestPiece <= secret.size(); ++from)
                    EXPECT_FALSE(text.contains(secret.mid(from, SecretMask::kLongestPiece))) << text.toStdString();
            }
        }
    }
    clearAll();
}
