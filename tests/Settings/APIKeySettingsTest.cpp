/*
 * Drives the API key settings and their row together, over secrets kept in memory that can be
 * locked or held in mid-write. A test types or sets a draft, saves or removes, then spins the
 * event loop until the worker's result has come back and the row shows it. The rig collects the
 * activity entries and counts the change notices, and those counts are what the tests wait on.
 */
#include "Foundation/MainQueue.h"
#include "Platform/Secrets/KeychainPassword.h"
#include "Settings/APIKeyRow.h"
#include "Settings/APIKeySettings.h"
#include "Models/CountingSecrets.h"
#include "Support/HeldStep.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

using namespace pm;
using namespace pm::test;

namespace {

const QString kPrompt = QStringLiteral("Paste your key");

// Secrets that note the thread of every write, refuse writes while locked, and hold them while
// a step is given.
class WatchedSecrets : public CountingSecrets {
public:
    using CountingSecrets::CountingSecrets;

    // Runs on the thread that writes. The write is counted before it is held or refused, so
    // refused writes count too, and a held one has stored nothing yet.
    void write(const std::optional<QString>& secret, Credential credential) override
    {
        // Once true it stays true, so one write on the main thread is enough to be seen at the
        // end.
        writesOnMain = writesOnMain || MainQueue::isMainThread();
        ++writes;
        if (HeldStep* step = held.load())
            step->hold();
        if (locked)
            throw KeychainPassword::Failure(2, secret ? KeychainPassword::Failure::Action::save
                                                      : KeychainPassword::Failure::Action::remove,
                                            QStringLiteral("The collection is locked"));
        CountingSecrets::write(secret, credential);
    }

    // These are atomic because the test thread sets or reads them while a worker is inside write.
    std::atomic<bool> locked{false};
    std::atomic<bool> writesOnMain{false};
    std::atomic<int> writes{0};
    // Not owned: the step has to live until the worker has left hold, which is why tests declare
    // it before the rig.
    std::atomic<HeldStep*> held{nullptr};
};

struct KeyEntry {
    ActivityEntry::Level level;
    QString message;
    std::optional<QString> details;
    bool operator==(const KeyEntry&) const = default;
};

// The member order matters. The key's callbacks use entries and changes, and the row refers to the
// key, so the row is destroyed first, then the key, and then what the callbacks touch. The
// callbacks capture this, so a rig must stay where it was made.
struct KeyRig {
    std::shared_ptr<WatchedSecrets> secrets = std::make_shared<WatchedSecrets>();
    QList<KeyEntry> entries;
    int changes = 0;
    APIKeySettings key;
    APIKeyRow row{key, kPrompt};

    explicit KeyRig(QHash<QString, QString> environment = {})
        : key(Credential::gemini, CredentialStore{secrets, std::move(environment)},
              [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
                  entries.append({level, message, details});
              })
    {
        // Tests expect a count of 1 after the first write although refresh has run before it, so a
        // refresh must not be counted as a change.
        key.onChange = [this] { ++changes; };
        key.refresh();
    }

    // Replaces the text by key presses, so the draft changes the way it does for a user and not by
    // a call on the key.
    void type(const QString& text)
    {
        row.field()->setFocus();
        row.field()->clear();
        QTest::keyClicks(row.field(), text);
    }
    // The row shows the key as it is now.
    void settle()
    {
        // The row follows the key through the event loop, so its values are compared until they
        // agree. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(spinUntil([&] { return row.shown() == APIKeyRow::values(key, kPrompt); }));
    }
    // The count is the total since the rig was made, so a second write is awaited with 2. A
    // refused write counts as well.
    void waitForChange(int count)
    {
        ASSERT_TRUE(spinUntil([&] { return changes == count; }));
        EXPECT_FALSE(key.isWriting());
        settle();
    }
    // The row alone in a window of its own, as wide as in the Models tab.
    void screenshot(const QString& name)
    {
        settle();
        row.resize(440, row.sizeHint().height());
        row.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
        saveScreenshot(row, name);
    }
};

} // namespace

TEST(APIKeySettings, TheRowsValuesFollowTheDraftTheSavedKeyAndTheWrite)
{
    using Values = APIKeyRow::Values;
    const QString why = "The API key couldn't be saved in the keyring: The collection is locked";
    // Values holds, in order, the field's text, its placeholder, whether Save and Remove are
    // enabled, and the error. With "AIza-2" over a saved key both buttons are on; during the write
    // both are off; after a refusal both are on again and the error is set.
    const struct {
        const char* name;
        bool saved;
        QString draft;
        bool writing;  // a save of the draft under way
        bool failing;  // a save of the draft refused
        Values values;
    } cases[] = {
        {"nothing", false, "", false, false, {"", kPrompt, false, false, std::nullopt}},
        {"spaces", false, " \t", false, false, {" \t", kPrompt, false, false, std::nullopt}},
        {"a draft", false, " AIza-1", false, false, {" AIza-1", kPrompt, true, false, std::nullopt}},
        {"a saved key", true, "", false, false, {"", "Saved in the keyring", false, true, std::nullopt}},
        {"a draft over a saved key", true, "AIza-2", false, false, {"AIza-2", "Saved in the keyring", true, true, std::nullopt}},
        {"a write under way", true, "AIza-2", true, false, {"AIza-2", "Saved in the keyring", false, false, std::nullopt}},
        {"a refused write", true, "AIza-2", false, true, {"AIza-2", "Saved in the keyring", true, true, why}},
    };
    for (const auto& c : cases) {
        HeldStep held;  // outlives the key whose worker holds it
        KeyRig rig;
        if (c.saved) {
            // The qualified call goes straight to the base class, past the counting, the lock and
            // the hold. The key doesn't hear of it, hence the refresh.
            rig.secrets->MemorySecrets::write(QStringLiteral("older"), Credential::gemini);
            rig.key.refresh();
        }
        rig.key.setDraft(c.draft);
        rig.secrets->locked = c.failing;
        if (c.writing)
            rig.secrets->held = &held;
        if (c.writing || c.failing)
            rig.key.save();
        if (c.failing)
            rig.waitForChange(1);
        // Waiting until the worker is inside the hold makes "under way" certain; otherwise the
        // write could be over, or not begun, when the values are compared.
        if (c.writing) {
            ASSERT_TRUE(spinUntil([&] { return held.started(); })) << c.name;
        }
        EXPECT_EQ(APIKeyRow::values(rig.key, kPrompt), c.values) << c.name;
        held.letGo();
    }
}

TEST(APIKeySettings, SavingTrimsTheKeyOnAWorkerAndShowsOnlyThatOneIsSaved)
{
    HeldStep held;  // outlives the key whose worker holds it
    KeyRig rig;
    EXPECT_EQ(rig.row.field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(rig.row.field()->placeholderText(), "Paste your key");
    EXPECT_FALSE(rig.row.saveButton()->isEnabled());
    EXPECT_FALSE(rig.row.removeButton()->isEnabled());
    rig.type("   ");
    rig.settle();
    EXPECT_FALSE(rig.row.saveButton()->isEnabled()) << "a draft of spaces can't be saved";
    // Return saves as the button does, so it has to refuse a blank draft by itself and not rely on
    // the disabled button.
    QTest::keyClick(rig.row.field(), Qt::Key_Return);
    EXPECT_EQ(rig.secrets->writes, 0);

    rig.type("  AIza-test-1 ");
    // A single-line field can't hold a line break, so it is added to the draft directly. The draft
    // is then "  AIza-test-1 " with a break at its end, and "AIza-test-1" is what gets stored.
    rig.key.setDraft(rig.key.draft() + "\n");
    rig.settle();
    EXPECT_TRUE(rig.row.saveButton()->isEnabled());
    rig.secrets->held = &held;
    rig.row.saveButton()->click();
    ASSERT_TRUE(spinUntil([&] { return held.started(); }));
    rig.settle();
    EXPECT_FALSE(rig.row.saveButton()->isEnabled()) << "Save waits for the write under way";
    held.letGo();
    rig.waitForChange(1);

    // Read through the base class, so the test's own look doesn't add to readCount, which must
    // still be 0 below.
    EXPECT_EQ(rig.secrets->MemorySecrets::read(Credential::gemini), std::optional<QString>("AIza-test-1"));
    EXPECT_FALSE(rig.secrets->writesOnMain);
    EXPECT_EQ(rig.secrets->readCount(), 0) << "no key is read back";
    EXPECT_EQ(rig.row.field()->text(), "");
    EXPECT_EQ(rig.row.field()->placeholderText(), "Saved in the keyring");
    EXPECT_TRUE(rig.row.removeButton()->isEnabled());
    EXPECT_EQ(rig.key.sourceDescription(), "The key saved here");
    // Comparing the whole list also shows that nothing else was logged and that the entry doesn't
    // contain the key.
    EXPECT_EQ(rig.entries, (QList<KeyEntry>{{ActivityEntry::Level::info, "Gemini API key saved", std::nullopt}}));
    rig.screenshot("api-key-row-saved");
}

TEST(APIKeySettings, RemovingWithTheVariableSetFallsBackToTheEnvironment)
{
    // With a key saved first, the variable takes over once that key is removed. A variable of two
    // spaces counts as not set, so the source is then none.
    const struct {
        QHash<QString, QString> environment;
        std::optional<CredentialStore::Source> source;
        QString description;
    } cases[] = {
        {{{"GEMINI_API_KEY", "from-shell"}}, CredentialStore::Source::environment, "GEMINI_API_KEY from the environment"},
        {{{"GEMINI_API_KEY", "  "}}, std::nullopt, "None"},
        {{}, std::nullopt, "None"},
    };
    for (const auto& c : cases) {
        KeyRig rig(c.environment);
        rig.secrets->MemorySecrets::write(QStringLiteral("saved"), Credential::gemini);
        rig.key.refresh();
        // The saved key wins even where the variable is set.
        EXPECT_EQ(rig.key.source(), CredentialStore::Source::settings);
        rig.settle();
        rig.row.removeButton()->click();
        rig.waitForChange(1);
        EXPECT_EQ(rig.key.source(), c.source);
        EXPECT_EQ(rig.key.sourceDescription(), c.description);
        // A key from the environment can't be removed here, so the button is off in all three
        // cases.
        EXPECT_FALSE(rig.row.removeButton()->isEnabled());
        EXPECT_EQ(rig.entries.last().message, "Gemini API key removed");
    }
}

TEST(APIKeySettings, AFailedWriteKeepsTheDraftAndTheOlderKeyAndTellsWhy)
{
    KeyRig rig;
    rig.secrets->MemorySecrets::write(QStringLiteral("older"), Credential::gemini);
    rig.key.refresh();
    rig.secrets->locked = true;
    rig.type("AIza-new");
    QTest::keyClick(rig.row.field(), Qt::Key_Return);
    rig.waitForChange(1);

    const QString why = "The API key couldn't be saved in the keyring: The collection is locked";
    EXPECT_EQ(rig.key.errorMessage(), std::optional<QString>(why));
    EXPECT_EQ(rig.row.field()->text(), "AIza-new");
    EXPECT_EQ(rig.secrets->MemorySecrets::read(Credential::gemini), std::optional<QString>("older"));
    EXPECT_TRUE(rig.key.hasSavedKey());
    EXPECT_EQ(rig.entries, (QList<KeyEntry>{{ActivityEntry::Level::error, why, std::nullopt}}));
    rig.screenshot("api-key-row-failed");

    // The draft was kept after the refusal, so a click on Save is enough to try again, without
    // typing.
    rig.secrets->locked = false;
    rig.row.saveButton()->click();
    rig.waitForChange(2);
    EXPECT_EQ(rig.key.errorMessage(), std::nullopt) << "the next successful save clears the message";
    EXPECT_EQ(rig.secrets->MemorySecrets::read(Credential::gemini), std::optional<QString>("AIza-new"));
}
