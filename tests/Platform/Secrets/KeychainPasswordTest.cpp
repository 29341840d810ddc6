/*
 * Checks the messages of KeychainPassword's failures, then its saves, reads and removals against a
 * real keyring. What was stored is read back through the Keyring helpers as well, so the class
 * isn't judged by its own answers alone. Several tests delete or lock the login collection that
 * the others use too, so they keep the failure, restore the collection and only then assert on
 * what was thrown. The suite without a session bus needs no keyring.
 */
#include "Platform/Secrets/KeychainPassword.h"

#include "Support/Keyring.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace pm;
using Action = KeychainPassword::Failure::Action;
namespace Keyring = pm::test::Keyring;

namespace {

// Each test that stores something pairs this service with an account of its own, such as REPLACED
// or KEPT, so none finds another's item.
const QString kService = QStringLiteral("com.northwick.parleyminder.tests");
const QString kLabel = QStringLiteral("Parleyminder: test key");

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test's body,
// before the first use of the keyring. A value from missing() is the reason to skip; no value
// means the test goes on.
#define SKIP_WITHOUT_KEYRING()                                                                                         \
    if (const std::optional<QString> reason = Keyring::missing())                                                      \
    GTEST_SKIP() << reason->toStdString()

// The failure a call threw, or none.
template <typename Call>
std::optional<KeychainPassword::Failure> failureOf(const Call& call)
{
    // Only this type is turned into a result; any other exception passes through and fails the
    // test. Returning the failure lets a test repair the keyring before looking at it.
    try {
        call();
    } catch (const KeychainPassword::Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

} // namespace

TEST(KeychainPassword, AFailureGivesTheKeyringsReasonElseItsCode)
{
    struct Case {
        int status;
        Action action;
        QString reason;
        QString description;
    };
    // A reason replaces the code: status 2 appears nowhere in its message. Without a reason the
    // code is all there is, so 36 gives "error 36". The action chooses between "saved in" and
    // "removed from".
    const Case cases[] = {
        {2, Action::save, "Cannot create an item in a locked collection",
         "The API key couldn't be saved in the keyring: Cannot create an item in a locked collection"},
        {7, Action::remove, "The name is not activatable",
         "The API key couldn't be removed from the keyring: The name is not activatable"},
        {-25300, Action::remove, "", "The API key couldn't be removed from the keyring: error -25300"},
        {36, Action::save, "", "The API key couldn't be saved in the keyring: error 36"},
    };
    for (const Case& c : cases) {
        const KeychainPassword::Failure failure(c.status, c.action, c.reason);
        EXPECT_EQ(failure.localizedDescription(), c.description);
        EXPECT_EQ(failure.typeAndCase(), "KeychainPassword.Failure");
        EXPECT_FALSE(failure.lacksDefaultKeyring());
    }
    for (const QString variable : {"GEMINI_API_KEY", "OPENROUTER_API_KEY"}) {
        // The status passed here, 1, doesn't show in the message, which names the variable to set
        // instead.
        const KeychainPassword::Failure failure = KeychainPassword::Failure::noDefaultKeyring(1, variable);
        EXPECT_EQ(failure.localizedDescription(), "No default keyring is set up: create or unlock one in the desktop's "
                                                  "passwords app, or set " + variable);
        EXPECT_TRUE(failure.lacksDefaultKeyring());
        EXPECT_EQ(failure.action(), Action::save);
    }
}

// The harness's keyring without its one collection, as an empty password leaves it.
TEST(KeychainPassword, ASaveWithoutADefaultCollectionSaysSoAndOthersKeepTheKeyringsReason)
{
    SKIP_WITHOUT_KEYRING();
    const KeychainPassword password(kService, "NO_DEFAULT_KEY", kLabel);
    ASSERT_TRUE(Keyring::deleteLogin());
    std::optional<KeychainPassword::Failure> save = failureOf([&] { password.write(QString("sk-key")); });
    // Restored before the check of the failure, because a failing ASSERT leaves the test at once
    // and later tests would find no collection.
    ASSERT_TRUE(Keyring::restoreLogin());
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->lacksDefaultKeyring()) << save->localizedDescription().toStdString();
    // The account's name doubles as the environment variable the message suggests.
    EXPECT_TRUE(save->localizedDescription().endsWith(", or set NO_DEFAULT_KEY"));

    // A locked default collection is there: its failure keeps the keyring's own reason.
    ASSERT_TRUE(Keyring::lockLogin());
    save = failureOf([&] { password.write(QString("sk-key")); });
    ASSERT_TRUE(Keyring::unlockLogin());
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->lacksDefaultKeyring()) << save->localizedDescription().toStdString();
    // The same object must work again after two refused saves. A failure thrown here isn't caught
    // and fails the test.
    password.write(QString("sk-key"));
    EXPECT_EQ(password.read(), "sk-key");
    // Writing no value removes the item, so nothing stays behind in the keyring.
    password.write(std::nullopt);
}

// A suite of its own, so a process of its own (CTest runs one per suite): the session bus, once
// reached, stays reached, and without one the other checks can't reach the keyring.
TEST(KeychainPasswordWithoutSessionBus, SavesFailAtOnceAndReadsFindNothing)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + QDir::tempPath() + "/no-such-bus").toUtf8());
    const KeychainPassword password(kService, "NO_BUS", kLabel);
    QElapsedTimer elapsed;
    elapsed.start();
    const std::optional<KeychainPassword::Failure> save = failureOf([&] { password.write(QString("sk-key")); });
    ASSERT_TRUE(save);
    EXPECT_EQ(save->action(), Action::save);
    const QString prefix = "The API key couldn't be saved in the keyring: ";
    EXPECT_TRUE(save->localizedDescription().startsWith(prefix)) << save->localizedDescription().toStdString();
    // "error " after the prefix would mean that the failure carried no reason and fell back to its
    // code.
    EXPECT_FALSE(save->localizedDescription().startsWith(prefix + "error ")) << "the reason is the system's message";
    const std::optional<KeychainPassword::Failure> removal = failureOf([&] { password.write(std::nullopt); });
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->action(), Action::remove);
    // Unlike writes, reads don't throw without a bus: the answer is the same as for a password
    // that was never saved.
    EXPECT_EQ(password.read(), std::nullopt);
    EXPECT_FALSE(password.exists());
    // The limit covers all four calls together, so a single wait for the usual D-Bus timeout of 25
    // seconds would exceed it.
    EXPECT_LT(elapsed.elapsed(), 5000);
}

TEST(KeychainPassword, ASaveReplacesTheItemInOneStep)
{
    SKIP_WITHOUT_KEYRING();
    // An item left by an earlier run would spoil the count of one below.
    Keyring::clear(kService, "REPLACED");
    const KeychainPassword password(kService, "REPLACED", kLabel);
    password.write(QString("first"));
    const QList<Keyring::Item> first = Keyring::items(kService, "REPLACED");
    // Must stop the test on failure, since the next lines index the first item.
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].secret, "first");
    password.write(QString("second"));
    // The comparison covers path, label and secret, and the size of the list: an equal path shows
    // that the item was kept, and a size of one that no second item was added.
    EXPECT_EQ(Keyring::items(kService, "REPLACED"), (QList<Keyring::Item>{{first[0].path, kLabel, "second"}}))
        << "the same item, changed: never removed and made again";
}

// Whoever saved the older secret, a save the keyring refuses removes nothing.
TEST(KeychainPassword, AFailedSaveKeepsTheOlderSecret)
{
    SKIP_WITHOUT_KEYRING();
    const KeychainPassword password(kService, "KEPT", kLabel);
    struct Case {
        QString savedBy;
        std::function<void()> save;
    };
    // The second item has the same service and account but a label this program doesn't use, so it
    // must be matched by those attributes and not by its label.
    const Case cases[] = {
        {"this program", [&] { password.write(QString("older")); }},
        {"secret-tool",
         [] {
             ASSERT_TRUE(Keyring::secretTool({"store", "--label=Another program", "service", kService, "account", "KEPT"},
                                             "older"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedBy.toStdString());
        // Each case starts without an item, so the second can't pass on what the first one saved.
        Keyring::clear(kService, "KEPT");
        c.save();
        // Taken before locking, as the picture that must be unchanged after the refused save.
        const QList<Keyring::Item> older = Keyring::items(kService, "KEPT");
        ASSERT_TRUE(Keyring::lockLogin());
        const std::optional<KeychainPassword::Failure> failure = failureOf([&] { password.write(QString("newer")); });
        // An EXPECT and not an ASSERT: the test has to go on to the unlocking below, whatever the
        // answer.
        EXPECT_TRUE(password.exists()) << "told without unlocking";
        ASSERT_TRUE(Keyring::unlockLogin());
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->action(), Action::save);
        EXPECT_TRUE(failure->localizedDescription().startsWith("The API key couldn't be saved in the keyring: "));
        // Same path, label and secret: the refused save neither changed the item nor added another
        // beside it.
        EXPECT_EQ(Keyring::items(kService, "KEPT"), older);
        EXPECT_EQ(password.read(), "older");
    }
}
