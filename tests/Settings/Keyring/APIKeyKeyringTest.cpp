#include "Models/KeychainStorage.h"
#include "Settings/APIKeyRow.h"
#include "Settings/APIKeySettings.h"
#include "Support/Keyring.h"
#include "Support/SpinUntil.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

#define SKIP_WITHOUT_KEYRING()                                                                                         \
    if (const std::optional<QString> reason = Keyring::missing())                                                      \
    GTEST_SKIP() << reason->toStdString()

std::optional<QByteArray> savedGeminiKey()
{
    return Keyring::secretTool({"lookup", "service", keychainService(Credential::gemini), "account",
                                environmentVariable(Credential::gemini)});
}

struct KeyringRig {
    QStringList entries;
    int changes = 0;
    APIKeySettings key{Credential::gemini, CredentialStore{std::make_shared<KeychainStorage>(), {}},
                       [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>&) {
                           entries.append((level == ActivityEntry::Level::error ? "error: " : "") + message);
                       }};
    APIKeyRow row{key, QStringLiteral("Paste your key")};

    KeyringRig()
    {
        Keyring::clear(keychainService(Credential::gemini), environmentVariable(Credential::gemini));
        key.onChange = [this] { ++changes; };
        key.refresh();
    }
    void saveDraft(const QString& draft)
    {
        const int before = changes;
        key.setDraft(draft);
        ASSERT_TRUE(spinUntil([&] { return row.saveButton()->isEnabled(); }));
        row.saveButton()->click();
        ASSERT_TRUE(spinUntil([&] { return changes == before + 1; }));
        // The row shows the key as the write left it.
        ASSERT_TRUE(spinUntil([&] { return row.shown() == APIKeyRow::values(key, QStringLiteral("Paste your key")); }));
    }
};

} // namespace

TEST(APIKeyKeyring, ASavedKeyIsTrimmedInTheKeyringAndOnlyItsPresenceShown)
{
    SKIP_WITHOUT_KEYRING();
    KeyringRig rig;
    rig.saveDraft("  AIza-test-1 \n");
    EXPECT_EQ(savedGeminiKey(), std::optional<QByteArray>("AIza-test-1"));
    EXPECT_EQ(rig.row.field()->placeholderText(), "Saved in the keyring");
    EXPECT_EQ(rig.key.sourceDescription(), "The key saved here");
    EXPECT_EQ(rig.entries, QStringList{"Gemini API key saved"});
}

TEST(APIKeyKeyring, ALockedCollectionKeepsTheDraftAndTheOlderKey)
{
    SKIP_WITHOUT_KEYRING();
    KeyringRig rig;
    rig.saveDraft("AIza-older");
    ASSERT_TRUE(Keyring::lockLogin());
    rig.saveDraft("AIza-newer");
    ASSERT_TRUE(Keyring::unlockLogin());

    ASSERT_TRUE(rig.key.errorMessage());
    EXPECT_TRUE(rig.key.errorMessage()->startsWith("The API key couldn't be saved in the keyring: "))
        << rig.key.errorMessage()->toStdString();
    EXPECT_EQ(rig.row.field()->text(), "AIza-newer");
    EXPECT_EQ(savedGeminiKey(), std::optional<QByteArray>("AIza-older"));
    EXPECT_EQ(rig.entries.last(), "error: " + *rig.key.errorMessage());
}

TEST(APIKeyKeyring, WithoutADefaultKeyringTheRowSaysWhatToDoAndKeepsTheKey)
{
    SKIP_WITHOUT_KEYRING();
    KeyringRig rig;
    ASSERT_TRUE(Keyring::deleteLogin());
    const auto restore = qScopeGuard([] { EXPECT_TRUE(Keyring::restoreLogin()); });
    rig.saveDraft("AIza-typed");

    const QString expected = "No default keyring is set up: create or unlock one in the desktop's passwords app, "
                             "or set GEMINI_API_KEY";
    EXPECT_EQ(rig.key.errorMessage(), expected);
    EXPECT_EQ(rig.row.field()->text(), "AIza-typed");
    EXPECT_EQ(rig.key.draft(), "AIza-typed");
    EXPECT_EQ(rig.entries.last(), "error: " + expected);
    EXPECT_FALSE(rig.key.hasSavedKey());
}
