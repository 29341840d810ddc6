/*
 * Follows an account through sign-in by emailed code, sign-out and referral codes. Signing in
 * takes two requests: the start sends the address and brings back a pending sign-in, then the
 * confirmation sends the typed code and brings back the token, after which the account is read.
 * signIn() and cancelSignIn() change the state before they return, while answers are applied
 * later, so tests check at once or spin accordingly. Held answers let a cancel fall between a
 * request and its answer.
 */
#include "AccountRig.h"

#include "Support/HeldStep.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using namespace pm::test::AccountRoutes;
using State = ParleyminderAccountModel::State;

namespace {

// Expected both for a wrong code with 0 tries left and for status 410.
const QString kExpired = QStringLiteral(
    "The code expired before it was typed, or too many wrong codes were tried. Try Sign In… again.");

// Signed out, with a code asked for "ann@example.com" and the pending sign-in back.
ParleyminderAccountModel& waitingForCode(AccountRig& rig)
{
    rig.answer(kStart, 200, R"({"pending":"p-1","secret":"s-1"})");
    ParleyminderAccountModel& model = rig.make();
    model.refresh();
    model.setEmailDraft(QStringLiteral("ann@example.com"));
    model.signIn();
    // No code has been typed yet, so pending() is what this waits for; it comes with the start's
    // answer.
    EXPECT_TRUE(spinUntil([&] { return model.canConfirm() || model.pending().has_value(); }));
    return model;
}

} // namespace

TEST(AccountSignIn, SendsTheAddressTrimmedAndLowerCasedThenSavesTheTokenAndReadsTheBalance)
{
    AccountRig rig;
    rig.answer(kStart, 200, R"({"pending":"p-1","secret":"s-1"})");
    rig.answer(kConfirm, 200, R"({"status":"signed-in","token":"tok-1","account":"acc-1"})");
    rig.answer(kAccount, 200, AccountRig::account(4.2));
    ParleyminderAccountModel& model = rig.make();
    model.refresh();

    // Without an @ the address doesn't qualify. signIn() checks this itself, so calling it
    // regardless changes nothing.
    model.setEmailDraft(QStringLiteral("annexample.com"));
    EXPECT_FALSE(model.canSignIn());
    model.signIn();
    EXPECT_EQ(model.state(), State::signedOut());

    model.setEmailDraft(QStringLiteral("  Ann@Example.COM "));
    model.setReferralDraft(QStringLiteral(" R1 "));
    model.signIn();
    // Waiting starts inside signIn(), before the server has answered; pending() is filled by the
    // answer.
    EXPECT_EQ(model.state(), State::waiting("ann@example.com"));
    EXPECT_EQ(rig.log.last().message, "Signing in to Parleyminder");
    EXPECT_EQ(rig.log.last().details, "A code is being sent to ann@example.com");
    ASSERT_TRUE(spinUntil([&] { return model.pending().has_value(); }));
    const QJsonObject start = AccountRig::body(rig.sent(kStart).value(0));
    EXPECT_EQ(start.value("email").toString(), "ann@example.com");
    EXPECT_EQ(start.value("label").toString(), ParleyminderGateway::computerLabel());
    EXPECT_EQ(start.value("referral").toString(), "R1");

    model.setCodeDraft(QStringLiteral("123 456"));
    ASSERT_TRUE(model.canConfirm());
    model.confirmSignIn();
    // The view is the last thing to arrive: the token comes first and is then sent as the Bearer
    // value of the account read.
    ASSERT_TRUE(spinUntil([&] { return model.view().has_value() && model.canSignIn() == false; }));
    EXPECT_EQ(AccountRig::body(rig.sent(kConfirm).value(0)).value("code").toString(), "123456");
    EXPECT_EQ(rig.secrets->read(Credential::account), "tok-1");
    // The gateway gave no address: the typed one is kept.
    EXPECT_EQ(model.state(), State::signedIn("ann@example.com"));
    EXPECT_EQ(rig.settings->accountEmail(), "ann@example.com");
    EXPECT_EQ(model.referralDraft(), "");
    EXPECT_EQ(rig.sent(kAccount).value(0).headers.value("Authorization"), "Bearer tok-1");
    EXPECT_EQ(rig.signedInCalls, 1);
    EXPECT_TRUE(rig.messages().contains("Signed in to Parleyminder"));
}

TEST(AccountSignIn, CodesQualifyByTheirSixDigits)
{
    AccountRig rig;
    ParleyminderAccountModel& model = waitingForCode(rig);
    // Only digits count: spaces and dashes are skipped, so "1-2-3-4-5-6" has six, and seven digits
    // are refused rather than cut.
    const QList<std::pair<QString, bool>> cases{
        {"000 000", true}, {"1-2-3-4-5-6", true}, {"12345", false}, {"1234567", false}, {"", false}};
    for (const auto& [code, qualifies] : cases) {
        model.setCodeDraft(code);
        EXPECT_EQ(model.canConfirm(), qualifies) << code.toStdString();
    }
}

TEST(AccountSignIn, AWrongCodeKeepsWaitingUntilNoTriesAreLeft)
{
    struct Case {
        int status;
        QByteArray body;
        bool keepsWaiting;
        QString message;
    };
    // A 403 keeps the pending sign-in while tries are left, as with 4 here; at 0, and for a 410,
    // it is over and a new code has to be asked for.
    const QList<Case> cases{
        {403, R"({"attemptsLeft":4})", true, "That code isn't right. Tries left: 4."},
        {403, R"({"attemptsLeft":0})", false, kExpired},
        {410, R"({"error":"gone"})", false, kExpired},
    };
    for (const Case& c : cases) {
        AccountRig rig;
        rig.answer(kConfirm, c.status, c.body);
        ParleyminderAccountModel& model = waitingForCode(rig);
        model.setCodeDraft(QStringLiteral("111111"));
        model.confirmSignIn();
        ASSERT_TRUE(spinUntil([&] { return model.errorMessage().has_value(); }));
        EXPECT_EQ(model.errorMessage(), c.message);
        EXPECT_EQ(model.codeDraft(), "");
        if (c.keepsWaiting) {
            EXPECT_EQ(model.state(), State::waiting("ann@example.com"));
            EXPECT_EQ(rig.log.last().level, ActivityEntry::Level::warning);
            EXPECT_EQ(rig.log.last().details, "4 tries left");
            // The worker that checked the first code may still be ending when its message appears,
            // so canConfirm() is polled, with the next code set again on each turn.
            EXPECT_TRUE(spinUntil([&] { model.setCodeDraft("222222"); return model.canConfirm(); }));
        } else {
            EXPECT_EQ(model.state(), State::signedOut());
            EXPECT_EQ(rig.log.last().message, "Signing in to Parleyminder failed");
            EXPECT_EQ(rig.log.last().details, c.message);
        }
    }
}

TEST(AccountSignIn, ACancelKeepsTheAddressAndDropsTheLateAnswer)
{
    HeldStep held;  // outlives the model whose worker holds it
    AccountRig rig;
    rig.answer(kStart, [&held](const HTTPRequest&) {
        held.hold();
        return MockTransport::response(200, R"({"pending":"p-late","secret":"s"})");
    });
    ParleyminderAccountModel& model = rig.make();
    model.setEmailDraft(QStringLiteral("ann@example.com"));
    model.signIn();
    ASSERT_TRUE(spinUntil([&] { return held.started(); }));
    model.cancelSignIn();
    EXPECT_EQ(model.state(), State::signedOut());
    EXPECT_EQ(model.emailDraft(), "ann@example.com");
    EXPECT_EQ(rig.log.last().message, "Signing in to Parleyminder was cancelled");
    held.letGo();
    // The worker ends, clearing its handle; its answer changes nothing.
    ASSERT_TRUE(spinUntil([&] { return model.canSignIn(); }));
    // The late answer did carry a pending sign-in, "p-late"; taking it would bring back the
    // sign-in the user gave up.
    EXPECT_EQ(model.pending(), std::nullopt);
    EXPECT_EQ(model.state(), State::signedOut());
    EXPECT_EQ(model.errorMessage(), std::nullopt);
}

TEST(AccountSignIn, SignOutSaysWhetherTheServerWasTold)
{
    struct Case {
        bool savedToken;
        int status;
        QString details;
    };
    // The local token goes whether or not the server can be told; the details say which. In the
    // last case there is no token to revoke, so no request is sent and the status has no effect.
    const QList<Case> cases{
        {true, 200, "This computer's token is revoked and forgotten"},
        {true, 503,
         "This computer's token is forgotten; Parleyminder's server couldn't be told: Parleyminder's server returned "
         "an error (503): Down"},
        {false, 200, "This computer's token is forgotten"},
    };
    for (const Case& c : cases) {
        AccountRig rig;
        rig.answer(kSignOut, c.status, c.status == 200 ? QByteArray("{}") : QByteArray(R"({"error":{"message":"Down"}})"));
        ParleyminderAccountModel& model = c.savedToken ? rig.signedIn() : rig.make();
        model.signOut();
        // Waits for the log, because in the case without a token the state can be signed out from
        // the start and would end the wait at once.
        ASSERT_TRUE(spinUntil([&] { return rig.messages().contains("Signed out of Parleyminder"); }));
        EXPECT_EQ(model.state(), State::signedOut());
        EXPECT_EQ(model.view(), std::nullopt);
        EXPECT_FALSE(rig.secrets->exists(Credential::account));
        EXPECT_EQ(rig.settings->accountEmail(), std::nullopt);
        EXPECT_EQ(rig.log.last().details, c.details);
        EXPECT_EQ(rig.sent(kSignOut).size(), c.savedToken ? 1 : 0);
    }
}

TEST(AccountSignIn, AnEnvironmentTokenSignsInAndStaysOutAfterSignOut)
{
    AccountRig rig;
    rig.environment.insert(QStringLiteral("PARLEYMINDER_ACCOUNT_TOKEN"), QStringLiteral(" env-tok "));
    rig.answer(kAccount, 200, AccountRig::account(1));
    rig.answer(kSignOut, 200, "{}");
    // A former server's address signs out only a saved token.
    rig.suite->setString(QStringLiteral("gatewayURL"), QStringLiteral("https://old.example"));
    // Made again once the old address is in the suite, and before make(), which hands the settings
    // to the model.
    rig.settings = std::make_unique<AppSettings>(rig.suite, [] { return QString(); });
    ParleyminderAccountModel& model = rig.make();
    model.refresh();
    // The token alone signs in. The address stays empty until the account has been read, and
    // email() then gives the one from the answer.
    EXPECT_EQ(model.state(), State::signedIn(""));
    ASSERT_TRUE(spinUntil([&] { return model.view().has_value(); }));
    EXPECT_EQ(rig.sent(kAccount).value(0).headers.value("Authorization"), "Bearer env-tok");
    EXPECT_EQ(model.email(), "ann@example.com");

    model.signOut();
    ASSERT_TRUE(spinUntil([&] { return model.state() == State::signedOut(); }));
    EXPECT_EQ(rig.log.last().details, "This computer's token is revoked and forgotten\n"
                                      "PARLEYMINDER_ACCOUNT_TOKEN still holds it: remove it from the environment");
    // The variable is still set, so this refresh() meets the same token again and has to respect
    // the sign-out.
    model.refresh();
    EXPECT_EQ(model.state(), State::signedOut());
}

TEST(AccountSignIn, ReferralCodesAreTakenOnlyWhileSignedOut)
{
    AccountRig rig;
    ParleyminderAccountModel& model = rig.make();
    // The cases build on each other in one model: "R2" is taken trimmed, then no code, blanks and
    // 33 characters leave it in place, and 32 characters replace it.
    const QList<std::pair<std::optional<QString>, QString>> cases{
        {QStringLiteral(" R2 "), "R2"}, {std::nullopt, "R2"}, {QStringLiteral("   "), "R2"},
        {QString(33, QLatin1Char('x')), "R2"}, {QString(32, QLatin1Char('y')), QString(32, QLatin1Char('y'))}};
    for (const auto& [code, draft] : cases) {
        model.takeReferral(code);
        EXPECT_EQ(model.referralDraft(), draft);
    }
    AccountRig signedIn;
    ParleyminderAccountModel& in = signedIn.signedIn();
    in.takeReferral(QStringLiteral("R3"));
    EXPECT_EQ(in.referralDraft(), "");
}

// The limit is 32 characters as seen, not code units: 32 flags are 128 code units and are kept,
// while 33 plain letters are refused. The last case would be 34 characters with its blanks, so
// trimming comes before measuring.
TEST(AccountSignIn, AReferralCodeIsMeasuredInTheCharactersTheUserSees)
{
    const auto times = [](qsizetype count, const QString& character) { return character.repeated(count); };
    const QString accented = QStringLiteral("e\u0301");        // two code units, one character
    const QString emoji = QString::fromUcs4(U"\U0001F600");     // a surrogate pair
    const QString flag = QString::fromUcs4(U"\U0001F1E9\U0001F1EA");  // two scalars, four code units
    const struct {
        QString code;
        bool kept;
    } cases[] = {
        {times(32, accented), true},
        {times(33, accented), false},
        {times(32, emoji), true},
        {times(33, emoji), false},
        {times(32, flag), true},
        {times(33, flag), false},
        {times(32, QStringLiteral("a")), true},
        {times(33, QStringLiteral("a")), false},
        {QStringLiteral("a"), true},
        {QStringLiteral(" ") + times(32, accented) + QStringLiteral("\n"), true},
    };
    for (const auto& c : cases) {
        AccountRig rig;
        ParleyminderAccountModel& model = rig.make();
        // A draft already there tells a refusal, which leaves it, from a code that was taken.
        model.setReferralDraft(QStringLiteral("before"));
        model.takeReferral(c.code);
        EXPECT_EQ(model.referralDraft(), c.kept ? c.code.trimmed() : QStringLiteral("before"))
            << c.code.size() << " code units";
    }
}

TEST(AccountSignIn, ACancelWhileTheCodeIsCheckedLeavesNoToken)
{
    HeldStep held;  // outlives the model whose worker holds it
    AccountRig rig;
    rig.answer(kConfirm, [&held](const HTTPRequest&) {
        held.hold();
        return MockTransport::response(200, R"({"status":"signed-in","token":"tok-1","account":"a"})");
    });
    ParleyminderAccountModel& model = waitingForCode(rig);
    model.setCodeDraft(QStringLiteral("123456"));
    model.confirmSignIn();
    ASSERT_TRUE(spinUntil([&] { return held.started(); }));
    // The server still answers with a token after this; once the sign-in is cancelled, neither the
    // token nor the address may be saved.
    model.cancelSignIn();
    held.letGo();
    // An emptied address also ends the wait, so that outcome fails in the next check rather than
    // by running out of time.
    ASSERT_TRUE(spinUntil([&] { return model.canSignIn() || model.emailDraft().isEmpty(); }));
    EXPECT_TRUE(model.canSignIn());
    EXPECT_EQ(model.state(), State::signedOut());
    EXPECT_FALSE(rig.secrets->exists(Credential::account));
    EXPECT_EQ(rig.settings->accountEmail(), std::nullopt);
}
