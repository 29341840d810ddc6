// Section "The account in the app: signing in, the balance, a pack paid for in the browser,
// credit first": the account model driven as its views drive it over a fake gateway, its hooks
// replaced by recorders. This half: the set-up, the sign-in, the first balance, credit first at
// sign-in and the balance texts.

#include "SelfTests/Catalog/CatalogAccountModelChecks.h"

#include "SelfTests/Catalog/AccountModelScenario.h"
#include "SelfTests/Catalog/AccountModelTexts.h"
#include "SelfTests/Catalog/CatalogAccountCreditChecks.h"
#include "SelfTests/Catalog/FakeGateway.h"
#include "SelfTests/Models/ModelCheckTexts.h"

#include <QJsonObject>

namespace pm {

namespace {

using State = ParleyminderAccountModel::State;
using Purchase = ParleyminderAccountModel::Purchase;

// The whole text is compared, so the amount, the rounding and the separators all count. The other
// expected duration follows from it: 3 h 34 min is 214 minutes for one euro, so ten euros give
// 2,140 minutes, about 35.7 hours, which is the "36 h" of a pack.
const QString kOneEuroOfAudio = QStringLiteral("€1.00 left · 3 h 34 min of audio");
// A choice outside the account route. The sign-in half sets it to see that it stays put, and sets
// it again at its end.
const ModelChoice kGeminiOwnModel{Route::gemini, QStringLiteral("gemini-3.5-transcribe")};

// The referral of the first request's body; the body must be JSON when it is bytes.
std::optional<QString> firstReferral(const MockTransport& transport)
{
    // No request, no body and a referral that is missing or isn't a string all give nullopt; an
    // empty string sent as the referral would come back as an empty string.
    const QList<HTTPRequest> requests = transport.requests();
    const std::optional<QJsonObject> body
        = requests.isEmpty() ? std::nullopt : FakeGateway::bodyObject(requests.first());
    const QJsonValue referral = body ? body->value(QStringLiteral("referral")) : QJsonValue();
    return referral.isString() ? std::optional(referral.toString()) : std::nullopt;
}

} // namespace

void CatalogAccountModelChecks::checkAccountModel()
{
    // One scenario serves both halves: the credit checks start from the signed-in model, the saved
    // token and the settings that checkSignIn leaves, so the two calls can't be swapped.
    AccountModelScenario scenario(folder());
    checkSignIn(scenario);
    CatalogAccountCreditChecks(*this).checkCredit(scenario);
}

void CatalogAccountModelChecks::checkSignIn(AccountModelScenario& scenario)
{
    ParleyminderAccountModel& model = *scenario.model;
    AppSettings& settings = *scenario.settings;
    model.refresh();
    check(model.state() == State::signedOut() && !model.view() && !model.isLow() && !model.canSignIn()
              && scenario.requestCount() == 0,
          QStringLiteral("no token: signed out, and the gateway isn't asked"));

    model.setEmailDraft(AccountModelScenario::kTypedEmail);
    // The spaces are there to be trimmed: the request is later expected to carry "abc".
    model.setReferralDraft(QStringLiteral(" abc "));
    check(model.canSignIn(), QStringLiteral("an address is enough to sign in"));
    model.signIn();
    // Read straight after signIn, without turning the loop: the waiting state has to be set by the
    // call itself, not by the gateway's answer.
    check(model.state() == State::waiting(FakeGateway::kEmail) && !model.canConfirm(),
          QStringLiteral("Sign In waits for the code, the address trimmed and in lowercase"));
    model.cancelSignIn();
    check(model.state() == State::signedOut() && !model.pending(), QStringLiteral("Cancel goes back to the address"));

    // The address isn't typed again after the cancel, so this also needs the draft to have
    // survived it.
    eventually([&] { return model.canSignIn(); });
    model.signIn();
    model.setCodeDraft(FakeGateway::kWrongCode);
    // The code is already typed, so what is waited for is the gateway's answer. A wait that runs
    // out only returns false; the check after it then reports the failure.
    eventually([&] { return model.canConfirm(); });
    check(model.canConfirm(), QStringLiteral("six digits, however spaced, can be sent once the gateway has the sign-in"));
    model.confirmSignIn();
    eventually([&] { return model.errorMessage().has_value(); });
    // The state must still be waiting for the same address, because the right code is sent next
    // without another signIn.
    check(model.state() == State::waiting(FakeGateway::kEmail) && model.codeDraft().isEmpty() && model.errorMessage()
              && model.errorMessage()->contains(QLatin1Char('4')),
          QStringLiteral("a wrong code is said, with the tries left, and typed again"),
          [&] { return model.errorMessage().value_or(QString()); });

    model.setCodeDraft(FakeGateway::kRightCode);
    eventually([&] { return model.canConfirm(); });
    model.confirmSignIn();
    // Waits for the balance rather than for the signed-in state, since the checks below read both.
    eventually([&] { return model.view().has_value(); });
    check(model.state() == State::signedIn(FakeGateway::kEmail)
              && scenario.secrets->read(Credential::account) == FakeGateway::kToken
              && settings.accountEmail() == FakeGateway::kEmail && model.email() == FakeGateway::kEmail
              && firstReferral(*scenario.gateway) == QStringLiteral("abc") && model.referralDraft().isEmpty()
              && model.codeDraft().isEmpty() && !model.pending() && !model.errorMessage(),
          QStringLiteral("the code confirmed: signed in, the token saved, the referral code sent with the address"),
          [&] { return AccountModelTexts::state(model.state()); });
    check(model.view() && model.view()->available == 1 && !model.view()->holdsPurchase(FakeGateway::kSession)
              && model.purchase() == Purchase::none(),
          QStringLiteral("and the balance read right away"), [&] { return AccountModelTexts::view(model.view()); });

    // The settings are polled because the view can be there before the models have been moved to
    // the account.
    eventually([&] { return settings.transcriptionModel().route == Route::account; });
    check(settings.transcriptionModel() == ModelChoice{Route::account, QStringLiteral("google/gemini-3.5-transcribe")}
              && settings.promptModel() == ModelChoice{Route::claudeCode, QStringLiteral("sonnet")},
          QStringLiteral("signed in with credit: recordings are transcribed from it, with the same model, which the "
                         "account offers; prompts stay on Claude Code, which is installed"),
          [&] { return ModelCheckTexts::choice(settings.transcriptionModel()); });

    settings.setTranscriptionModel(kGeminiOwnModel);
    // A check that nothing moved means something only once the call has ended, so the callback
    // sets a flag and the choice is read after it.
    CatalogFlag adopted;
    model.adoptAccountModels(0, QStringLiteral("test"), [&adopted] { adopted.set(); });
    eventually([&] { return adopted.isSet(); });
    check(settings.transcriptionModel() == kGeminiOwnModel,
          QStringLiteral("without credit, nothing moves: a key keeps working"));

    settings.setTranscriptionModel({Route::account, QStringLiteral("microsoft/mai-transcribe-2")});
    const QString summary = model.view() ? model.balanceSummary(*model.view()) : QString();
    const std::optional<ModelInfo> audioModel = model.audioModel();
    check(audioModel && audioModel->name == QStringLiteral("MAI-Transcribe 2") && summary == kOneEuroOfAudio
              && !model.isLow() && model.audio(10) == QStringLiteral("36 h"),
          QStringLiteral("what's left says the audio it transcribes with a new account's model, and so does a pack"),
          [&] { return summary; });
    // With this model chosen, audioModel() and audio(10) are both empty, yet the balance text must
    // stay the same as with the listed one.
    settings.setTranscriptionModel({Route::account, QStringLiteral("openai/whisper-unlisted")});
    const QString listedSummary = model.view() ? model.balanceSummary(*model.view()) : QString();
    check(!model.audioModel() && !model.audio(10) && listedSummary == kOneEuroOfAudio,
          QStringLiteral("a model of the account's that has no price by the hour leaves the packs without their "
                         "audio; the balance takes the listed models'"),
          [&] { return listedSummary; });

    // Back to the model from outside the account before the credit half takes over the scenario.
    settings.setTranscriptionModel(kGeminiOwnModel);
    // Counted just before the two calls, so that only their own requests could change it.
    // isRefreshing is checked too, as a refresh may have begun without its request being counted
    // yet.
    const int requests = scenario.requestCount();
    model.refreshBalance(60);
    model.refresh();
    check(scenario.requestCount() == requests && !model.isRefreshing(),
          QStringLiteral("a balance just read isn't asked for again when a view appears"));
}

} // namespace pm
