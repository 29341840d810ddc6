/*
 * Drives the account model's balance and purchases against the gateway that AccountRig scripts. A
 * test sets the answers, calls the model on the main thread and spins until a worker's result has
 * arrived, then compares the model, the requests sent and the log. Reads during a purchase are
 * counted from a number taken beforehand, because signedIn() has already read the account. Time is
 * the rig's clock, so minutes of waiting pass without real sleeping.
 */
#include "AccountRig.h"

#include "Support/HeldStep.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using namespace pm::test::AccountRoutes;
using Purchase = ParleyminderAccountModel::Purchase;
using State = ParleyminderAccountModel::State;

namespace {

const QString kUnrecognized = QStringLiteral(
    "Parleyminder doesn't recognize this computer's sign-in any more. Sign in again in Settings → Models.");

// The key ties a purchase to its payment page: session "cs_1" gives the key "stripe:cs_1", which
// the model has to find before it takes the pack for added.
QByteArray purchased(const QString& session)
{
    return AccountRig::account(
        30, QStringLiteral(R"("entries":[{"kind":"purchase","amount":25,"key":"stripe:%1"}])").arg(session));
}

} // namespace

// The argument is the age in seconds from which a read is repeated: at 0 and at 59 seconds
// refreshBalance(60) leaves the first read standing.
TEST(AccountCredit, ReadsAgainOnlyWhenTheLastReadIsOldEnough)
{
    AccountRig rig;
    ParleyminderAccountModel& model = rig.signedIn();
    ASSERT_EQ(rig.sent(kAccount).size(), 1);
    model.refreshBalance(60);
    rig.folder.clock.advance(59);
    model.refreshBalance(60);
    EXPECT_FALSE(model.isRefreshing());
    EXPECT_EQ(rig.sent(kAccount).size(), 1);

    model.refreshBalance(0);
    ASSERT_TRUE(spinUntil([&] { return !model.isRefreshing(); }));
    EXPECT_EQ(rig.sent(kAccount).size(), 2);

    // A clock set back makes the last read look younger than it is: it counts as due.
    rig.folder.clock.advance(-3600);
    // The clock is now 3600 seconds before the last read: an age of -3600 is below 60, so a plain
    // comparison would hold reads back for over an hour.
    model.refreshBalance(60);
    ASSERT_TRUE(spinUntil([&] { return !model.isRefreshing(); }));
    EXPECT_EQ(rig.sent(kAccount).size(), 3);
}

// Audio is credit divided by the hourly price: 1 / 0.28 is 3.571 hours, shown as 3 h 34 min, while
// 10 / 0.28 = 35.7 and 50 / 0.28 = 178.6 are rounded to whole hours. Without a price, or with a
// price of zero, the result is empty.
TEST(AccountCredit, WordsTheCreditAndTheAudioItBuys)
{
    AccountRig rig;
    ParleyminderAccountModel& model = rig.signedIn(1);
    EXPECT_EQ(model.balanceSummary(*model.view()), "€1.00 left · 3 h 34 min of audio");
    EXPECT_EQ(model.audio(10), "36 h");
    EXPECT_EQ(model.audio(50), "179 h");
    EXPECT_EQ(ParleyminderAccountModel::audio(1, 0.28), "3 h 34 min");
    EXPECT_EQ(ParleyminderAccountModel::audio(10, std::nullopt), std::nullopt);
    EXPECT_EQ(ParleyminderAccountModel::audio(10, 0.0), std::nullopt);

    AccountRig unpriced(false);
    ParleyminderAccountModel& plain = unpriced.signedIn(1);
    EXPECT_EQ(plain.balanceSummary(*plain.view()), "€1.00 left");
    EXPECT_EQ(plain.audio(10), std::nullopt);

    // Low: under an hour of the audio model, or under half a euro without its price.
    for (const auto& [priced, available, low] : QList<std::tuple<bool, double, bool>>{
             {true, 0.2, true}, {true, 0.3, false}, {false, 0.4, true}, {false, 0.5, false}}) {
        // At 0.28 an hour, 0.2 buys about 43 minutes and 0.3 about 64, on either side of the hour.
        // Without a price, exactly 0.5 no longer counts as low.
        AccountRig rig(priced);
        EXPECT_EQ(rig.signedIn(available).isLow(), low) << priced << " " << available;
    }

    const QList<std::tuple<double, QString, QString>> money{
        {4.2, "€4.20", "€4.20"}, {1, "€1.00", "€1"}, {0, "€0.00", "€0"}, {2.5, "€2.50", "€2.50"}};
    for (const auto& [value, euros, amount] : money) {
        EXPECT_EQ(ParleyminderAccountModel::euros(value), euros);
        EXPECT_EQ(ParleyminderAccountModel::amount(value), amount);
    }
}

TEST(AccountCredit, Status401SignsOutAndOtherFailuresKeepTheView)
{
    AccountRig rig;
    ParleyminderAccountModel& model = rig.signedIn(1);
    rig.settings->setAccountEmail(QStringLiteral("ann@example.com"));
    const auto before = model.view();

    // The 500 comes first because the 401 takes away the view and the token that a merely failed
    // read has to leave alone.
    rig.answer(kAccount, 500, R"({"error":{"message":"Maintenance"}})");
    model.refreshBalance(0);
    ASSERT_TRUE(spinUntil([&] { return model.errorMessage().has_value(); }));
    EXPECT_EQ(model.errorMessage(), "Parleyminder's server returned an error (500): Maintenance");
    EXPECT_EQ(model.view(), before);
    EXPECT_EQ(model.state().kind, State::Kind::signedIn);

    rig.answer(kAccount, 401, "{}");
    model.refreshBalance(0);
    ASSERT_TRUE(spinUntil([&] { return model.state() == State::signedOut(); }));
    EXPECT_EQ(model.errorMessage(), kUnrecognized);
    EXPECT_EQ(model.view(), std::nullopt);
    EXPECT_FALSE(rig.secrets->exists(Credential::account));
    EXPECT_EQ(rig.settings->accountEmail(), std::nullopt);
}

// buy() asks for a payment page, opens it and then reads the account until an entry carries this
// session's key. The balance alone wouldn't do: the first answer shows 30 as well, but for another
// session.
TEST(AccountCredit, APackIsFollowedUntilItsPurchaseIsListed)
{
    AccountRig rig;
    ParleyminderAccountModel& model = rig.signedIn();
    rig.answer(kCheckout, 200, R"({"url":"https://pay.example/cs_1","session":"cs_1"})");
    std::atomic<int> reads = 0;
    rig.answer(kAccount, [&reads](const HTTPRequest&) {
        // The first read shows another session's purchase, the second this one's.
        return MockTransport::response(200, purchased(++reads == 1 ? "cs_other" : "cs_1"));
    });
    const int before = rig.sent(kAccount).size();
    model.buy(25);
    EXPECT_EQ(model.openingPack(), 25);
    ASSERT_TRUE(spinUntil([&] { return model.purchase() == Purchase::added(25); }));
    EXPECT_EQ(rig.opened, QList<QUrl>{QUrl("https://pay.example/cs_1")});
    EXPECT_EQ(model.openingPack(), std::nullopt);
    EXPECT_EQ(rig.sent(kAccount).size() - before, 2) << "no read after the credit arrived";
    EXPECT_EQ(AccountRig::body(rig.sent(kCheckout).value(0)).value("pack").toInt(), 25);
    EXPECT_EQ(rig.folder.clock.sleeps(), (QList<double>{3.0, 3.0}));
    EXPECT_TRUE(rig.messages().contains("Buying €25 of Parleyminder credit"));
    // If the message is missing, indexOf() gives -1 and value() a default entry, so the test fails
    // in the checks below instead of reading out of range.
    const ActivityEntry added = rig.log.value(rig.messages().indexOf("€25 of Parleyminder credit was added"));
    EXPECT_EQ(added.level, ActivityEntry::Level::success);
    EXPECT_EQ(added.details, "The balance is €30.00");

    model.acknowledgePurchase();
    EXPECT_EQ(model.purchase(), Purchase::none());
}

TEST(AccountCredit, TheWaitEndsSilentlyAfterFifteenMinutesOrOnCancel)
{
    HeldStep held;  // outlives the model whose worker holds it
    AccountRig rig;
    ParleyminderAccountModel& model = rig.signedIn();
    rig.answer(kCheckout, 200, R"({"url":"https://pay.example/cs_1","session":"cs_1"})");
    const int before = rig.sent(kAccount).size();
    const int logged = rig.log.size();
    model.buy(10);
    ASSERT_TRUE(spinUntil([&] { return model.purchase() == Purchase::waiting(10); }));
    // 15 minutes at one read every 3 seconds are 900 / 3 = 300 reads, and signedIn()'s answer
    // never lists the purchase. The last read may fall on either side of the end, hence 299 or
    // 300.
    ASSERT_TRUE(spinUntil([&] { return model.purchase() == Purchase::none(); }, 240000));
    EXPECT_LE(rig.sent(kAccount).size() - before, 300);
    EXPECT_GE(rig.sent(kAccount).size() - before, 299);
    EXPECT_EQ(rig.log.size(), logged + 1) << "only the purchase's start is logged";

    // A cancelled payment ends the wait at once.
    rig.answer(kAccount, [&held](const HTTPRequest&) {
        held.hold();
        return MockTransport::response(200, AccountRig::account(5));
    });
    model.buy(50);
    ASSERT_TRUE(spinUntil([&] { return model.purchase() == Purchase::waiting(50); }));
    // No spin follows: the wait has to be over when this call returns, even with a read stuck in
    // the held answer.
    model.returnedFromCheckout(QStringLiteral("cancelled"));
    EXPECT_EQ(model.purchase(), Purchase::none());
    held.letGo();
}

TEST(AccountCredit, OnePaymentPageIsAskedForAtATime)
{
    HeldStep held;  // outlives the model whose worker holds it
    AccountRig rig;
    ParleyminderAccountModel& model = rig.signedIn();
    rig.answer(kCheckout, [&held](const HTTPRequest&) {
        held.hold();
        return MockTransport::response(500, R"({"error":{"message":"No"}})");
    });
    model.buy(10);
    // The second buy() has to come while the first request is at the server. It is then dropped,
    // not queued, so one request is counted below.
    ASSERT_TRUE(spinUntil([&] { return held.started(); }));
    model.buy(25);
    held.letGo();
    ASSERT_TRUE(spinUntil([&] { return !model.openingPack(); }));
    EXPECT_EQ(rig.sent(kCheckout).size(), 1);
    EXPECT_EQ(model.errorMessage(), "Parleyminder's server returned an error (500): No");
    EXPECT_EQ(rig.log.last().message, "The payment page couldn't be opened");
    EXPECT_EQ(model.purchase(), Purchase::none());
}
