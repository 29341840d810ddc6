/*
 * Checks what the account model offers and changes by itself: the offer's amounts, invitations,
 * the Add Credit window, the default models, and balance reads after transcriptions and analyses.
 * AccountRig alone carries the tests up to the last, which joins it to AppModelRig so that the app
 * model's state changes reach the account model. Outcomes arrive after the call has returned, so
 * the tests spin until state, settings or log show them. Several then repeat the call to show that
 * it has no second effect.
 */
#include "AccountRig.h"

#include "AppModelRig.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using namespace pm::test::AccountRoutes;
using Invitation = ParleyminderAccountModel::Invitation;
using State = ParleyminderAccountModel::State;

namespace {

// The id has to match the entry AccountRig writes into the account's model list. It is also what a
// choice falls back to when the account has no version of it.
const QString kMAI = QStringLiteral("microsoft/mai-transcribe-2");

} // namespace

// Before an answer there is no grant to name and the referral amount falls back to €1; afterwards
// 2 is worded "€2" and 1.2 "€1.20". The offer is read without signing in.
TEST(AccountOffer, IsAskedForAtMostOnceAMinuteAndWordedWithoutNeedlessCents)
{
    AccountRig rig;
    rig.answer(kOffer, 200,
               R"({"grant":{"available":true,"euros":2},"referral":{"available":true,"euros":1.2}})");
    ParleyminderAccountModel& model = rig.make();
    EXPECT_EQ(model.grantOffered(), std::nullopt);
    EXPECT_EQ(model.referralAmount(), "€1");
    model.refreshOffer();
    ASSERT_TRUE(spinUntil([&] { return model.offer().has_value(); }));
    EXPECT_EQ(model.grantOffered(), "€2");
    EXPECT_EQ(model.referralAmount(), "€1.20");

    rig.folder.clock.advance(59);
    model.refreshOffer();
    EXPECT_EQ(rig.sent(kOffer).size(), 1);
    // A clock set back doesn't hold the offer back.
    rig.folder.clock.advance(-3600);
    model.refreshOffer();
    ASSERT_TRUE(spinUntil([&] { return rig.sent(kOffer).size() == 2; }));
}

TEST(AccountOffer, AnInvitationIsSentOnceAtATimeAndSaysWhereItWent)
{
    AccountRig rig;
    ParleyminderAccountModel& model = rig.signedIn();
    rig.answer(kInvitation, 200, R"({"email":"ann@example.com"})");
    model.requestInvitation();
    EXPECT_EQ(model.invitation(), Invitation::sending());
    // This second call meets an invitation still being sent and is dropped, which is why one
    // request is counted below.
    model.requestInvitation();
    ASSERT_TRUE(spinUntil([&] { return model.invitation() == Invitation::sent("ann@example.com"); }));
    EXPECT_EQ(rig.sent(kInvitation).size(), 1);
    EXPECT_EQ(rig.log.last().message, "The Parleyminder invitation was emailed");
    EXPECT_EQ(rig.log.last().details, "To ann@example.com, to forward");

    rig.answer(kInvitation, 502, "{}");
    model.requestInvitation();
    ASSERT_TRUE(spinUntil([&] { return model.invitation() == Invitation::none(); }));
    EXPECT_EQ(rig.log.last().message, "The Parleyminder invitation couldn't be emailed");
    EXPECT_TRUE(model.errorMessage().has_value());
}

TEST(AccountOffer, AddCreditOpensOncePerAddressAfterTheFirstPaidTranscription)
{
    // The arguments are the account's address, its last pack and the address the window was last
    // opened for. An empty address, an earlier opening for the same address, or a pack already
    // bought rules the window out.
    EXPECT_FALSE(ParleyminderAccountModel::offersCredit("", std::nullopt, std::nullopt));
    EXPECT_FALSE(ParleyminderAccountModel::offersCredit("a@b", std::nullopt, QStringLiteral("a@b")));
    EXPECT_FALSE(ParleyminderAccountModel::offersCredit("a@b", 10, std::nullopt));
    EXPECT_TRUE(ParleyminderAccountModel::offersCredit("a@b", std::nullopt, std::nullopt));

    AccountRig rig;
    ParleyminderAccountModel& model = rig.signedIn();
    // The call reads the balance first and decides on the fresh account. The address is saved, so
    // the second call below still sends its read but opens nothing.
    model.offerCreditAfterTranscription();
    ASSERT_TRUE(spinUntil([&] { return rig.addCreditShown == 1; }));
    EXPECT_EQ(rig.settings->creditOfferedTo(), "ann@example.com");
    EXPECT_EQ(rig.log.last().details, "€5.00 is left. It opens once for this account on this computer.");
    const int reads = rig.sent(kAccount).size();
    model.offerCreditAfterTranscription();
    ASSERT_TRUE(spinUntil([&] { return rig.sent(kAccount).size() == reads + 1 && !model.isRefreshing(); }));
    model.applicationBecameActive();
    EXPECT_EQ(rig.addCreditShown, 1);

    // Behind another application it waits for the next activation.
    AccountRig behind;
    behind.inFront = false;
    ParleyminderAccountModel& later = behind.signedIn();
    later.offerCreditAfterTranscription();
    // The address is saved while nothing is shown yet, so this waits for the setting. The window
    // is owed until the first activation and doesn't come back at the second.
    ASSERT_TRUE(spinUntil([&] { return behind.settings->creditOfferedTo().has_value(); }));
    EXPECT_EQ(behind.addCreditShown, 0);
    later.applicationBecameActive();
    EXPECT_EQ(behind.addCreditShown, 1);
    later.applicationBecameActive();
    EXPECT_EQ(behind.addCreditShown, 1);

    AccountRig bought;
    ParleyminderAccountModel& packed = bought.signedIn();
    // Scripted after signedIn(), so the view the model holds has no pack yet. The read made by the
    // offer brings lastPack 10, and the decision has to heed it.
    bought.answer(kAccount, 200, AccountRig::account(5, R"("lastPack":10)"));
    packed.offerCreditAfterTranscription();
    ASSERT_TRUE(spinUntil([&] { return packed.view()->lastPack == 10 && !packed.isRefreshing(); }));
    EXPECT_EQ(bought.addCreditShown, 0);
    EXPECT_EQ(bought.settings->creditOfferedTo(), std::nullopt);
}

TEST(AccountOffer, CreditMovesTheDefaultModelsToTheAccount)
{
    struct Case {
        ModelChoice transcription;
        double available;
        ModelChoice expected;
    };
    // The rig's account lists no openai/whisper-1, so that choice becomes kMAI, while the gemini
    // id gains "google/" and matches an entry. With 0 credit, or with the account already chosen,
    // the transcription model stays.
    const QList<Case> cases{
        {{Route::openRouter, "openai/whisper-1"}, 4.2, {Route::account, kMAI}},
        {{Route::gemini, "gemini-3.5-transcribe"}, 4.2, {Route::account, "google/gemini-3.5-transcribe"}},
        {{Route::openRouter, "openai/whisper-1"}, 0, {Route::openRouter, "openai/whisper-1"}},
        {{Route::account, "google/gemini-3.5-transcribe"}, 4.2, {Route::account, "google/gemini-3.5-transcribe"}},
    };
    for (const Case& c : cases) {
        AccountRig rig;
        // The locate hook returns this field whatever path it is given; without a value, Claude
        // Code counts as not found.
        rig.claude = std::nullopt;
        ParleyminderAccountModel& model = rig.signedIn();
        rig.settings->setTranscriptionModel(c.transcription);
        rig.settings->setPromptModel({Route::claudeCode, "sonnet"});
        rig.settings->setClaudePath(QStringLiteral("/nonexistent/claude"));
        bool done = false;
        model.adoptAccountModels(c.available, QStringLiteral("Signed in to Parleyminder"), [&done] { done = true; });
        ASSERT_TRUE(spinUntil([&] { return done; }));
        EXPECT_EQ(rig.settings->transcriptionModel(), c.expected) << c.transcription.model.toStdString();
        // Claude Code isn't found: prompts move whatever the credit.
        EXPECT_EQ(rig.settings->promptModel(), (ModelChoice{Route::account, "anthropic/claude-sonnet-5.5"}));
    }

    AccountRig rig;
    ParleyminderAccountModel& model = rig.signedIn();
    rig.settings->setTranscriptionModel({Route::openRouter, "openai/whisper-1"});
    rig.settings->setPromptModel({Route::claudeCode, "sonnet"});
    bool done = false;
    // rig.claude keeps its default path here, so the prompt model stays. The reason passed in
    // becomes the start of the log's details.
    model.adoptAccountModels(4.2, QStringLiteral("€25 of Parleyminder credit was added"), [&done] { done = true; });
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(rig.settings->promptModel(), (ModelChoice{Route::claudeCode, "sonnet"})) << "Claude Code was found";
    EXPECT_EQ(rig.log.last().message, "Transcribing with MAI-Transcribe 2 through Parleyminder from now on");
    EXPECT_EQ(rig.log.last().details,
              "€25 of Parleyminder credit was added: recordings are paid from the credit (€4.20) rather than through "
              "OpenRouter, as Whisper 1 was. Settings → Transcription can choose another model or route.");
}

TEST(AccountOffer, TheAccountsVersionOfAModel)
{
    const QSet<QString> offered{kMAI, "google/gemini-3.5-transcribe", "openai/whisper-1"};
    // An id is carried over from openRouter as it stands and from gemini with "google/" put before
    // it, provided the account offers the result. The other cases fall back to kMAI, even the
    // last, whose id is offered but whose route is neither of the two.
    const QList<std::pair<ModelChoice, QString>> cases{
        {{Route::gemini, "gemini-3.5-transcribe"}, "google/gemini-3.5-transcribe"},
        {{Route::openRouter, "openai/whisper-1"}, "openai/whisper-1"},
        {{Route::openRouter, "other/model"}, kMAI},
        {{Route::claudeCode, "sonnet"}, kMAI},
        {{Route::anthropic, "openai/whisper-1"}, kMAI},
    };
    for (const auto& [choice, model] : cases)
        EXPECT_EQ(ParleyminderAccountModel::accountTranscription(choice, offered), (ModelChoice{Route::account, model}));
}

TEST(AccountOffer, StartForgetsAFormerServersTokenAndFollowsTheAppModel)
{
    // Declared before the rig, so destroyed after it: the rig's account model uses these settings
    // and follows this app model.
    AppModelRig app;
    AccountRig rig;
    AppSettings& settings = app.model->settings();
    // The saved token belongs to the server named here, not to the rig's, so start() has to drop
    // both the token and this setting.
    app.defaults->setString(QStringLiteral("gatewayURL"), QStringLiteral("https://old.example"));
    rig.secrets->write(QStringLiteral("old"), Credential::account);
    ParleyminderAccountModel& model = rig.make(settings);
    model.start(*app.model);
    EXPECT_EQ(model.state(), State::signedOut());
    EXPECT_FALSE(rig.secrets->exists(Credential::account));
    EXPECT_EQ(rig.log.value(0).message, "Signed out of Parleyminder");
    EXPECT_EQ(rig.log.value(0).details, "This computer was signed in on https://old.example, which Settings → Models → "
                                        "Server named. This version asks https://gateway.test/ only: sign in again there.");
    EXPECT_FALSE(app.defaults->contains(QStringLiteral("gatewayURL")));

    // Signed in again: a transcription or an analysis that ends reads the balance.
    rig.secrets->write(QString::fromLatin1(AccountRig::kToken), Credential::account);
    rig.answer(kAccount, 200, AccountRig::account(5));
    model.refresh();
    ASSERT_TRUE(spinUntil([&] { return model.view().has_value() && !model.isRefreshing(); }));
    const auto readsAfter = [&](const std::function<void()>& change) {
        const int before = rig.sent(kAccount).size();
        change();
        // A change that starts no read leaves isRefreshing() false, so the spin ends at once and
        // the difference is 0.
        spinUntil([&] { return !model.isRefreshing(); });
        return rig.sent(kAccount).size() - before;
    };
    AppModel::TranscriptionState countdown;
    countdown.kind = AppModel::TranscriptionState::Kind::countdown;
    AppModel::TranscriptionState failed;
    failed.kind = AppModel::TranscriptionState::Kind::failed;
    EXPECT_EQ(readsAfter([&] { app.states.transcriptions.setTranscription("/r/a.m4a", countdown); }), 0);
    EXPECT_EQ(readsAfter([&] { app.states.transcriptions.setTranscription("/r/a.m4a", failed); }), 1);
    // The same state again is no new end, so it costs no read. A real end is read for even though
    // the rig's clock hasn't moved since the last read.
    EXPECT_EQ(readsAfter([&] { app.states.transcriptions.setTranscription("/r/a.m4a", failed); }), 0);
    AppModel::AnalysisState done;
    done.kind = AppModel::AnalysisState::Kind::done;
    EXPECT_EQ(readsAfter([&] { app.states.analyses.setAnalysis({"/r/a.m4a", QUuid::createUuid()}, done); }), 1);
}
