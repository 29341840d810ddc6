/*
 * Opens links through the router and compares the resulting calls, in order, with what is
 * expected. Scripted windows and account actions write each call into one list, so the order
 * between the two is checked as well. The settings tab lives in a shared object and in the
 * defaults, which outlast a test, so tests that depend on it set it first.
 */
#include "App/LinkRouter.h"

#include "Core/SettingsKeys.h"
#include "Platform/UserDefaults.h"
#include "Support/QtPrinters.h"
#include "Support/ScriptedWindows.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace pm {
namespace {

// Windows and an account that note each call, in order.
struct Rig {
    // The callbacks capture this, so a Rig must stay where it was built and not be copied or
    // moved.
    Rig()
    {
        windows.on.showMainWindow = [this] { calls.append("showMainWindow"); };
        windows.on.showAccountSheet = [this] { calls.append("showAccountSheet"); };
        // Reads the tab at the moment the window is asked for, which shows that the router sets
        // the tab before it opens the window.
        windows.on.showSettings = [this] { calls.append("showSettings " + rawValue(SettingsNavigation::shared().tab())); };
        account.returnedFromCheckout = [this](const std::optional<QString>& status) {
            calls.append("returnedFromCheckout " + status.value_or("(none)"));
        };
        account.takeReferral = [this](const std::optional<QString>& code) {
            calls.append("takeReferral " + code.value_or("(none)"));
        };
    }

    QStringList open(const QStringList& urls)
    {
        // The router has to live until the posted events are sent: a call queued for it would be
        // lost with it.
        LinkRouter router(windows, account);
        router.open(urls);
        // The account's step is a queued call.
        QCoreApplication::sendPostedEvents();
        return calls;
    }

    test::ScriptedWindows windows;
    AccountActions account;
    QStringList calls;
};

TEST(LinkRouter, AnAccountLinkHandsOverTheCheckoutAndTheReferralThenShowsTheSheet)
{
    // A "checkout" without a value counts the same as none at all. Both steps are called even
    // without a value, and the sheet is shown in each case.
    const struct {
        QString url;
        QStringList expected;
    } cases[] = {
        {"parleyminder://account?checkout=cancelled&referral=AB12",
         {"returnedFromCheckout cancelled", "takeReferral AB12", "showMainWindow", "showAccountSheet"}},
        {"parleyminder://account?checkout&referral=AB12",
         {"returnedFromCheckout (none)", "takeReferral AB12", "showMainWindow", "showAccountSheet"}},
        {"parleyminder://account",
         {"returnedFromCheckout (none)", "takeReferral (none)", "showMainWindow", "showAccountSheet"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Rig().open({test.url}), test.expected) << test.url.toStdString();
}

TEST(LinkRouter, ASettingsLinkStoresTheTabAndOpensSettingsOnIt)
{
    // An unknown tab and a missing one both lead to "models".
    const struct {
        QString url;
        QString stored;
    } cases[] = {
        {"parleyminder://settings/transcription", "transcription"},
        {"parleyminder://settings/bogus", "models"},
        {"parleyminder://settings", "models"},
        {"parleyminder://settings/claude", "claude"},
    };
    for (const auto& test : cases) {
        // None of the cases expects "general", so a link that left the tab unchanged would be
        // noticed.
        SettingsNavigation::shared().setTab(SettingsNavigation::Tab::general);
        EXPECT_EQ(Rig().open({test.url}), QStringList{"showSettings " + test.stored}) << test.url.toStdString();
        EXPECT_EQ(UserDefaults::standard().string(QString::fromLatin1(SettingsKeys::settingsTab)), test.stored);
    }
}

TEST(LinkRouter, LinksAreHandledInOrderAndOthersAreSkipped)
{
    SettingsNavigation::shared().setTab(SettingsNavigation::Tab::general);
    // The second to fourth links give no call and don't stop the ones after them. The third
    // differs from a valid link only in its capital letter, so the scheme is matched by case.
    const QStringList calls = Rig().open({"parleyminder://settings/transcription", "https://example.org",
                                          "Parleyminder://settings/general", "parleyminder://other",
                                          "parleyminder://settings/permissions"});
    EXPECT_EQ(calls, (QStringList{"showSettings transcription", "showSettings permissions"}));
    // The last link handled decides which tab stays.
    EXPECT_EQ(SettingsNavigation::shared().tab(), SettingsNavigation::Tab::permissions);
}

} // namespace
} // namespace pm
