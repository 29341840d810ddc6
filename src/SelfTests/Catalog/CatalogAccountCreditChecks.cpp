// The account-model section's second half: the Add Credit offer after a transcription, a pack
// paid in the browser and followed until it arrives, credit first after the purchase, the
// offer and invitations, a token the gateway forgot or a former server named, and the pure
// rules of low credit, audio and ended transcriptions.

#include "SelfTests/Catalog/CatalogAccountCreditChecks.h"

#include "App/AppModel.h"
#include "Core/SettingsKeys.h"
#include "Foundation/DebugText.h"
#include "Platform/UserDefaults.h"
#include "SelfTests/Catalog/AccountModelScenario.h"
#include "SelfTests/Catalog/AccountModelTexts.h"
#include "SelfTests/Catalog/FakeGateway.h"
#include "SelfTests/Models/ModelCheckTexts.h"
#include "Transcription/TranscriptionService.h"

namespace pm {

namespace {

using Invitation = ParleyminderAccountModel::Invitation;
using Purchase = ParleyminderAccountModel::Purchase;
using State = ParleyminderAccountModel::State;
using TranscriptionState = AppModel::TranscriptionState;

// Takes one signed-in account model through what follows a sign-in: the offer to add credit, a
// purchase, an invitation and the loss of its token. The scenario's flags switch what the model
// meets, and the sheets, pages and requests it records are what the checks read. The sections but
// the last share that scenario and run in a fixed order, each starting from the settings, flags
// and counts left before it. What should happen is waited for with eventually; what should not
// gets a fixed wait and a count.
const QString kSecondToken = QStringLiteral("tk.cd.5678");
const QString kThirdToken = QStringLiteral("tk.ef.9012");
const QString kFormerServer = QStringLiteral("gateway.example.org");
const QString kMAIModel = QStringLiteral("microsoft/mai-transcribe-2");
const ModelChoice kOpenRouterWhisper{Route::openRouter, QStringLiteral("openai/whisper-1")};

QString shownList(const AccountModelScenario& scenario)
{
    return DebugText::list(scenario.shown.list(), [](const QString& text) { return DebugText::quoted(text); });
}

// Four cases, traced: "gemini-3.5-transcribe" becomes "google/gemini-3.5-transcribe", which is
// offered, so it's used; Whisper is offered under its own id and keeps it; with nothing offered,
// Whisper falls back to MAI-Transcribe 2; Claude Code's "sonnet" falls back too, although the
// offered list holds that very name. They're joined with &&, so a failure doesn't tell which case
// it was.
bool pureAccountTranscriptions()
{
    const auto account = [](const QString& model) { return ModelChoice{Route::account, model}; };
    const ModelChoice mai = account(kMAIModel);
    return ParleyminderAccountModel::accountTranscription({Route::gemini, QStringLiteral("gemini-3.5-transcribe")},
                                                          {QStringLiteral("google/gemini-3.5-transcribe")})
            == account(QStringLiteral("google/gemini-3.5-transcribe"))
        && ParleyminderAccountModel::accountTranscription(kOpenRouterWhisper, {kOpenRouterWhisper.model}) == account(kOpenRouterWhisper.model)
        && ParleyminderAccountModel::accountTranscription(kOpenRouterWhisper, {}) == mai
        && ParleyminderAccountModel::accountTranscription({Route::claudeCode, QStringLiteral("sonnet")},
                                                          {QStringLiteral("sonnet")})
            == mai;
}

bool hasEnded(TranscriptionState::Kind kind)
{
    TranscriptionState state;
    state.kind = kind;
    return state.hasEnded();
}

} // namespace

// The order matters: the credit offer needs an account with no pack yet, so it comes before the
// purchase; the invitation needs a signed-in account, so it comes before the token is revoked. The
// last section doesn't use the scenario and could stand anywhere.
void CatalogAccountCreditChecks::checkCredit(AccountModelScenario& scenario)
{
    checkCreditOffer(scenario);
    checkPackPurchase(scenario);
    checkOfferAndInvitation(scenario);
    checkForgottenSignIns(scenario);
    checkCreditRules();
}

// Add Credit… offered once per account, as a transcription paid from the credit ends.
void CatalogAccountCreditChecks::checkCreditOffer(AccountModelScenario& scenario)
{
    ParleyminderAccountModel& model = *scenario.model;
    AppSettings& settings = *scenario.settings;
    const QString& email = FakeGateway::kEmail;

    // The arguments are the account's address, the last pack bought and the address the offer was
    // last made to. An offer made to another address doesn't count against this one; a pack
    // bought, this address already offered, or no address at all each rule it out.
    check(ParleyminderAccountModel::offersCredit(email, std::nullopt, std::nullopt)
              && ParleyminderAccountModel::offersCredit(email, std::nullopt, AccountModelScenario::kOtherEmail)
              && !ParleyminderAccountModel::offersCredit(email, 10, std::nullopt)
              && !ParleyminderAccountModel::offersCredit(email, std::nullopt, email)
              && !ParleyminderAccountModel::offersCredit(QString(), std::nullopt, std::nullopt),
          QStringLiteral("a transcription that ends offers Add Credit… to an account that bought no pack, once per account"));

    // The address is saved although no sheet has opened: the account counts as offered from here
    // on, and the sheet stays owed until showAddCreditIfOwed. The scenario has to arrive with
    // inFront not set.
    model.offerCreditAfterTranscription();
    eventually([&] { return settings.creditOfferedTo().has_value(); });
    check(settings.creditOfferedTo() == email && scenario.shown.list().isEmpty(),
          QStringLiteral("the first transcription paid from the credit ended with the app behind another one: Add "
                         "Credit… waits"),
          [&] {
              return DebugText::optional(settings.creditOfferedTo(), DebugText::quoted) + QLatin1Char(' ')
                  + shownList(scenario);
          });
    model.showAddCreditIfOwed();
    check(scenario.shown.list().size() == 1, QStringLiteral("and opens when the app comes to the front"),
          [&] { return shownList(scenario); });
    model.showAddCreditIfOwed();
    // The first opening settled what was owed, and the saved address stops the next offer. No
    // event marks a sheet that doesn't open, so a fixed time is let pass; a check made straight
    // away could miss one opening a moment later.
    scenario.inFront.set();
    model.offerCreditAfterTranscription();
    wait(200);
    check(scenario.shown.list().size() == 1,
          QStringLiteral("once: neither the app in front again nor the next transcription opens it again"),
          [&] { return shownList(scenario); });
    // Clearing the saved address makes the account eligible again, and inFront is still set from
    // above, so the sheet opens without showAddCreditIfOwed. The count goes on from 1, hence 2.
    settings.setCreditOfferedTo(std::nullopt);
    model.offerCreditAfterTranscription();
    eventually([&] { return scenario.shown.list().size() == 2; });
    check(scenario.shown.list().size() == 2 && settings.creditOfferedTo() == email,
          QStringLiteral("with the app in front, it opens as the transcription ends"), [&] { return shownList(scenario); });
}

// A pack paid in the browser and followed until it arrives, then one left unpaid.
void CatalogAccountCreditChecks::checkPackPurchase(AccountModelScenario& scenario)
{
    ParleyminderAccountModel& model = *scenario.model;
    AppSettings& settings = *scenario.settings;

    model.buy(25);
    // Read before the event loop turns again: once the gateway's answer is handled, openingPack is
    // empty and the purchase is waiting.
    check(model.openingPack() == 25, QStringLiteral("a pack's page is asked for once: the packs are dimmed meanwhile"));
    eventually([&] { return model.purchase() == Purchase::waiting(25); });
    check(model.purchase() == Purchase::waiting(25)
              && scenario.opened.list() == QList<QUrl>{QUrl(FakeGateway::kPaymentPage)} && !model.openingPack(),
          QStringLiteral("Stripe's page opens in the browser, and the pack is waited for"),
          [&] { return AccountModelTexts::purchase(model.purchase()); });
    const int beforePolls = scenario.requestCount();
    eventually([&] { return scenario.requestCount() >= beforePolls + 2; });
    check(model.purchase() == Purchase::waiting(25) && model.view() && model.view()->available == 1,
          QStringLiteral("the account is asked again and again while the page is open"));

    // Set up before purchased is set, since finding the purchase also changes the models.
    // Recordings start on a key's model the account doesn't offer, and Claude Code can't be found,
    // so both the recording and the prompt choice have a reason to move.
    settings.setTranscriptionModel(kOpenRouterWhisper);
    scenario.claudeMissing.set();
    scenario.purchased.set();
    eventually([&] { return model.purchase() == Purchase::added(25); });
    check(model.purchase() == Purchase::added(25) && model.view() && model.view()->available == 25.98
              && model.view()->holdsPurchase(FakeGateway::kSession),
          QStringLiteral("the webhook's purchase, known by its session, ends the wait: the pack was added"),
          [&] { return AccountModelTexts::purchase(model.purchase()); });
    const ModelChoice accountSonnet{Route::account, QLatin1String(ParleyminderAccountModel::kPromptModel)};
    eventually([&] { return settings.promptModel() == accountSonnet; });
    check(settings.transcriptionModel() == ModelChoice{Route::account, kMAIModel} && settings.promptModel() == accountSonnet,
          QStringLiteral("credit added: recordings move to the account, MAI-Transcribe 2 since it doesn't offer the "
                         "key's model; prompts too, Claude Code not being found"),
          [&] {
              return ModelCheckTexts::choice(settings.transcriptionModel()) + QLatin1Char(' ')
                  + ModelCheckTexts::choice(settings.promptModel());
          });
    check(pureAccountTranscriptions(),
          QStringLiteral("the account's version of a model: the same one when the account offers it, Gemini's own id "
                         "in OpenRouter's form; else MAI-Transcribe 2"));
    const int afterPurchase = scenario.requestCount();
    // This tells something only if the wait is longer than the scenario's time between two polls;
    // if that time is raised, this has to follow.
    wait(100);
    check(scenario.requestCount() == afterPurchase, QStringLiteral("and the account isn't asked any more"));
    model.acknowledgePurchase();
    check(model.purchase() == Purchase::none(), QStringLiteral("closing the sheet forgets the pack added"));

    // With the saved address cleared, the pack bought is what's left to hold the offer back. The
    // address must also stay unsaved, as no offer was made; the count stays at the 2 from
    // checkCreditOffer.
    settings.setCreditOfferedTo(std::nullopt);
    model.offerCreditAfterTranscription();
    wait(200);
    check(scenario.shown.list().size() == 2 && !settings.creditOfferedTo() && model.view() && model.view()->lastPack == 25,
          QStringLiteral("an account that bought a pack isn't shown Add Credit… when a transcription ends"),
          [&] { return shownList(scenario); });
    model.buy(10);
    eventually([&] { return model.purchase() == Purchase::waiting(10); });
    model.returnedFromCheckout(QStringLiteral("cancelled"));
    check(model.purchase() == Purchase::none(), QStringLiteral("Stripe's page left without paying: the wait is over"),
          [&] { return AccountModelTexts::purchase(model.purchase()); });
}

// The free credit the server still gives, and the invitation to forward.
void CatalogAccountCreditChecks::checkOfferAndInvitation(AccountModelScenario& scenario)
{
    ParleyminderAccountModel& model = *scenario.model;
    const QString& email = FakeGateway::kEmail;

    check(!model.offer() && !model.grantOffered() && model.invitation() == Invitation::none(),
          QStringLiteral("nothing is promised before the server said what it still gives"));
    model.takeReferral(QStringLiteral("xyz"));
    check(model.referralDraft().isEmpty(),
          QStringLiteral("a referral code from the invitation page isn't taken on a computer that's signed in"));
    model.refreshOffer();
    eventually([&] { return model.offer().has_value(); });
    check(model.offer() == ParleyminderGateway::Offer{true, true, 0.2, 1},
          QStringLiteral("the server says a new account and a referral still get theirs, and how much"),
          [&] { return AccountModelTexts::offer(model.offer()); });
    // A whole amount drops its cents and the others keep both digits: 1 gives "€1" and 10 gives
    // "€10", but 0.2 gives "€0.20", not "€0.2".
    const QStringList amounts{model.grantOffered().value_or(QStringLiteral("nil")), model.referralAmount(),
                              ParleyminderAccountModel::amount(1.2), ParleyminderAccountModel::amount(10)};
    check(amounts == QStringList{QStringLiteral("€0.20"), QStringLiteral("€1"), QStringLiteral("€1.20"), QStringLiteral("€10")},
          QStringLiteral("the amounts are worded as the server gives them, without the cents they don't have"),
          [&] { return texts(amounts); });

    model.requestInvitation();
    check(model.invitation() == Invitation::sending(), QStringLiteral("Email Me an Invitation is asked for once"));
    eventually([&] { return model.invitation() == Invitation::sent(email); });
    const QList<HTTPRequest> sent = scenario.gateway->requests();
    check(model.invitation() == Invitation::sent(email)
              && std::any_of(sent.begin(), sent.end(),
                             [](const HTTPRequest& request) {
                                 return request.url.path() == QStringLiteral("/v1/invitation")
                                     && header(request, QStringLiteral("Authorization"))
                                     == QStringLiteral("Bearer ") + FakeGateway::kToken;
                             }),
          QStringLiteral("the invitation is emailed to the account's own address, to forward"),
          [&] { return AccountModelTexts::invitation(model.invitation()); });
}

// A token the gateway no longer recognizes, and one saved for a server Settings named.
void CatalogAccountCreditChecks::checkForgottenSignIns(AccountModelScenario& scenario)
{
    ParleyminderAccountModel& model = *scenario.model;
    AppSettings& settings = *scenario.settings;
    const QString& email = FakeGateway::kEmail;

    scenario.revoked.set();
    model.refreshBalance(0);
    eventually([&] { return model.state() == State::signedOut(); });
    // The stored token and address go, and so does the view held in memory, while the error
    // message has to stay, as it's what says why.
    check(model.state() == State::signedOut() && !scenario.secrets->read(Credential::account)
              && !settings.accountEmail() && !model.view() && model.errorMessage()
              && model.errorMessage()->contains(QStringLiteral("Sign in again")),
          QStringLiteral("a token the gateway no longer recognizes is forgotten: signed out, saying why"),
          [&] { return model.errorMessage().value_or(QString()); });
    // The same call had no effect while signed in. Now the code is taken, with the spaces around
    // it trimmed: " xyz " becomes "xyz".
    model.takeReferral(QStringLiteral(" xyz "));
    check(model.referralDraft() == QStringLiteral("xyz") && model.invitation() == Invitation::none(),
          QStringLiteral("signed out, the invitation page's code is filled in for the sign-in to come, and the "
                         "invitation sent is forgotten"));

    model.setReferralDraft(QString());
    const QString formerKey = QLatin1String(SettingsKeys::gatewayURL);
    // Builds by hand what a sign-in on a former server leaves behind: the setting that names the
    // server, a token and an address. The token goes straight into the store, not through a
    // sign-in of the model.
    scenario.suite->setString(formerKey, kFormerServer);
    scenario.secrets->write(kSecondToken, Credential::account);
    settings.setAccountEmail(email);
    const int beforeForgetting = scenario.requestCount();
    // Has to come before refresh: a token still stored at that point could be sent to this build's
    // server, which the unchanged request count is there to rule out.
    model.forgetFormerServer();
    model.refresh();
    check(model.state() == State::signedOut() && !scenario.secrets->read(Credential::account)
              && !settings.accountEmail() && !scenario.suite->contains(formerKey)
              && scenario.requestCount() == beforeForgetting,
          QStringLiteral("a computer signed in on a server that Settings named is signed out, and this build's server "
                         "isn't sent that token"));
    // The removed setting is what makes this happen once: with the key gone, a second call finds
    // no sign of a former server and leaves the new token alone.
    scenario.secrets->write(kThirdToken, Credential::account);
    model.forgetFormerServer();
    check(scenario.secrets->read(Credential::account) == kThirdToken, QStringLiteral("once: a token saved since is kept"));
    scenario.secrets->write(std::nullopt, Credential::account);
}

// The pure rules: low credit, the audio an amount buys, and transcriptions that ended.
void CatalogAccountCreditChecks::checkCreditRules()
{
    // The limit itself isn't low: at €0.28 an hour, 0.28 still buys the full hour and 0.27
    // doesn't. Without a price by the hour the limit is 0.50, so 0.49 is low and 0.50 isn't.
    check(ParleyminderAccountModel::isLow(0.27, 0.28) && !ParleyminderAccountModel::isLow(0.28, 0.28)
              && ParleyminderAccountModel::isLow(0.49, std::nullopt)
              && !ParleyminderAccountModel::isLow(0.50, std::nullopt),
          QStringLiteral("credit is low under an hour of audio with the account's model, or under 50 cents when it "
                         "has no price by the hour"));
    // 10 / 0.28 is 35.71 hours, or about 128,571 seconds; the 0.71 hour is 42.86 minutes, rounded
    // to 43. The other figure, 720,000 seconds, is exactly 200 hours and shows no minutes.
    const double tenEuros = 10 / 0.28 * 3600;
    check(TranscriptionService::format(tenEuros) == QStringLiteral("35 h 43 min")
              && TranscriptionService::format(720000) == QStringLiteral("200 h"),
          QStringLiteral("an amount says the audio it transcribes at the model's price by the hour"),
          [&] { return TranscriptionService::format(tenEuros); });
    const auto audio = [](int pack, std::optional<double> perHour) {
        return ParleyminderAccountModel::audio(pack, perHour);
    };
    // From ten hours up the hours are rounded to the nearest: 35.71 gives 36, 89.29 gives 89 and
    // 178.57 gives 179. Below that the minutes stay: 10 / 2.1 is 4.76 hours, so 4 h 46 min.
    // Without a price by the hour there is no figure at all.
    check(audio(10, 0.28) == QStringLiteral("36 h") && audio(25, 0.28) == QStringLiteral("89 h")
              && audio(50, 0.28) == QStringLiteral("179 h") && audio(10, 2.1) == QStringLiteral("4 h 46 min")
              && !audio(10, std::nullopt),
          QStringLiteral("a pack's audio is in whole hours from ten hours up"),
          [] { return TranscriptionService::format(10 / 2.1 * 3600); });
    check(hasEnded(TranscriptionState::Kind::done) && hasEnded(TranscriptionState::Kind::failed)
              && hasEnded(TranscriptionState::Kind::cancelled) && !hasEnded(TranscriptionState::Kind::running),
          QStringLiteral("a transcription or an analysis that ended, however it did, has the balance read again"));
}

} // namespace pm
