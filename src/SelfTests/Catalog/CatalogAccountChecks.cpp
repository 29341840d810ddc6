// Section "The Parleyminder account: lists in euros, and the gateway's answers": the account's
// model lists read with their prices in euros, the gateway's addresses and packs, and every
// endpoint of the gateway's client once against a fake gateway.

#include "SelfTests/Catalog/CatalogAccountChecks.h"

#include "Core/AppInfo.h"
#include "Core/ParleyminderAddresses.h"
#include "Models/OpenRouterModels.h"
#include "Models/ParleyminderGateway.h"
#include "SelfTests/Catalog/FakeGateway.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace pm {

namespace {

using Failure = ParleyminderGateway::Failure;
using ModelList = OpenRouterAPI::ModelList;

// Decodes canned model lists and checks their names, routes and prices, then calls a gateway
// client over a transport that keeps the requests it was sent. Many checks have two halves: what
// the client made of an answer, and what the request behind it carried. The sign-in and account
// sections share one client and one transport, and read the latest request right after the call
// that sent it, so a call put between the two changes what is being checked. A separate client,
// answered with a 503, covers another error status.
const QString kLabel = QStringLiteral("a computer");
const QString kThirdCode = QStringLiteral("111111");
const QString kParleyminder = QStringLiteral("Parleyminder");

// The currency is given once, beside the data, and the decoded model's price is expected to carry
// it. The name comes with its maker in front, "Microsoft AI: MAI-Transcribe 2", and the check
// wants just "MAI-Transcribe 2".
const QByteArray kGatewayTranscription
    = R"({"currency":"EUR","data":[{"id":"microsoft/mai-transcribe-2","name":"Microsoft AI: MAI-Transcribe 2",)"
      R"("architecture":{"output_modalities":["transcription"]},"pricing":{"prompt":"0.28","completion":"0"}}]})";
// Prices here are per single token and are strings in the JSON. Shown per million they become
// 0.00000264 × 1,000,000 = 2.64 and 0.0000132 × 1,000,000 = 13.20, the two figures
// checkAccountLists looks for.
const QByteArray kGatewayText
    = R"({"currency":"EUR","data":[{"id":"anthropic/claude-haiku-4.5","name":"Anthropic: Claude Haiku 4.5",)"
      R"("architecture":{"output_modalities":["text"]},"pricing":{"prompt":"0.00000264","completion":"0.0000132"}}]})";

QByteArray openRouterEntry(const char* id, const char* name, int context, const char* tokenizer, const char* prompt,
                           const char* completion)
{
    // Chained arg calls fill the lowest-numbered markers still left, so the order of the calls has
    // to follow the numbering: id and name, then the context length, then the last three. Values
    // go in without JSON escaping, so an argument must hold no quote or backslash. %3 stands
    // outside quotes and becomes a number, while both prices stay strings.
    return QStringLiteral(R"({"id":"%1","name":"%2","context_length":%3,"architecture":{"modality":"audio->transcription",)"
                          R"("input_modalities":["audio"],"output_modalities":["transcription"],"tokenizer":"%4",)"
                          R"("instruct_type":null},"pricing":{"prompt":"%5","completion":"%6"},"supported_parameters":[]})")
        .arg(QLatin1String(id), QLatin1String(name))
        .arg(context)
        .arg(QLatin1String(tokenizer), QLatin1String(prompt), QLatin1String(completion))
        .toUtf8();
}

QByteArray openRouterTranscription()
{
    // No currency is named in this answer, unlike the gateway's, and the decoded prices are
    // expected in USD. total_count is written by hand and has to be kept in step with the entries.
    return "{\"data\":[\n"
        + openRouterEntry("google/gemini-3.5-transcribe", "Google: Gemini 3.5 Transcribe", 98304, "Gemini", "0.000002",
                          "0.000012")
        + ",\n"
        + openRouterEntry("microsoft/mai-transcribe-2", "Microsoft AI: MAI-Transcribe 2", 0, "Other", "0.1", "0") + ",\n"
        + openRouterEntry("openai/whisper-1", "OpenAI: Whisper 1", 0, "GPT", "0.0001", "0") + "\n],\"total_count\":3}";
}

// held is 0, so balance and available are the same 4.2. entries is an empty array, not a missing
// one, which lets checkGatewayAccount tell "no entry" from "no list".
HTTPResponse gatewayAccountView()
{
    return FakeGateway::json(QStringLiteral(R"({"id":"acc","email":"%1","currency":"EUR","balance":4.2,"held":0,)"
                                            R"("available":4.2,"grants":1,"nextExpiry":"2026-11-03T10:00:00.000Z",)"
                                            R"("referralLink":"%2/r/abc","lastPack":25,"entries":[]})")
                                 .arg(FakeGateway::kEmail, ParleyminderAddresses::siteURL())
                                 .toUtf8());
}

QString writtenBody(const std::optional<QJsonObject>& object)
{
    return object ? QString::fromUtf8(QJsonDocument(*object).toJson(QJsonDocument::Compact)) : QStringLiteral("none");
}

bool isBearer(const HTTPRequest& request)
{
    return CatalogChecks::header(request, QStringLiteral("Authorization"))
        == QStringLiteral("Bearer ") + FakeGateway::kToken;
}

// A call that should fail: its error, none when it returned.
template <typename Call>
CatalogChecks::Attempt attemptFailing(const Call& call)
{
    // The call's own result is dropped and true returned in its place, so it doesn't matter to
    // attempt whether the call gives something back.
    return CatalogChecks::attempt([&] {
        call();
        return true;
    });
}

} // namespace

// The sign-in section has to run before the account section: it takes the first request on the
// shared transport to be its own /auth/start. The lists need no transport and could stand
// anywhere.
void CatalogAccountChecks::checkAccount()
{
    checkAccountLists();
    const auto transport = FakeGateway::transport({&gatewayAccountView, {}, false});
    const ParleyminderGateway gateway(FakeGateway::base(), transport);
    checkGatewaySignIn(gateway, transport);
    checkGatewayAccount(gateway, transport);

    // This client has a transport of its own, so its 503 leaves the shared list of requests alone.
    // The gateway's JSON error has to come through twice: as a Failure holding the status and
    // "Maintenance", and as a message text that still names 503.
    const ParleyminderGateway busy(FakeGateway::base(),
                                   answering(503, R"({"error":{"code":503,"message":"Maintenance"}})"));
    const Attempt maintenance = attemptFailing([&] { busy.startSignIn(FakeGateway::kEmail, kLabel, QStringLiteral("abc")); });
    check(maintenance.errorAs<Failure>() == Failure::status(503, QStringLiteral("Maintenance"))
              && maintenance.message.contains(QStringLiteral("503")),
          QStringLiteral("another status is the gateway's own message"), [&] { return maintenance.message; });
    check(ParleyminderGateway::date(QStringLiteral("2026-11-03T10:00:00Z")).has_value()
              && !ParleyminderGateway::date(QStringLiteral("yesterday")),
          QStringLiteral("dates read with or without their fraction"));
}

// The account's lists in euros, the files they are cached in, and the one server this build asks.
void CatalogAccountChecks::checkAccountLists()
{
    const SpeechModelTable speech = SpeechModelTable::decode(FakeGateway::speechTable());
    const QList<ModelInfo> transcription = OpenRouterModels::decode(
        kGatewayTranscription, ModelList::transcription, kParleyminder, speech, {}, Route::account);
    const auto summaries = [](const QList<ModelInfo>& models) {
        QStringList found;
        for (const ModelInfo& model : models)
            found.append(model.price.summary());
        return found;
    };
    // The size is tested first because first() may not be called on an empty list, and && stops
    // there. Nothing in the entry's JSON mentions speakers or word times.
    check(transcription.size() == 1 && transcription.first().route == Route::account
              && transcription.first().price.currency == QStringLiteral("EUR")
              && transcription.first().price.summary() == QStringLiteral("€0.28/h")
              && transcription.first().name == QStringLiteral("MAI-Transcribe 2")
              && transcription.first().abilities() == QStringLiteral("Speakers · Word times"),
          QStringLiteral("the account's transcription list: its route, prices in euros from the gateway's table"),
          [&] { return texts(summaries(transcription)); });
    const QList<ModelInfo> text = OpenRouterModels::decode(kGatewayText, ModelList::text, kParleyminder,
                                                           SpeechModelTable::empty(), {}, Route::account);
    check(!text.isEmpty() && text.first().price.summary() == QStringLiteral("€2.64 / €13.20 per M tokens")
              && ModelChoice{text.first().route, text.first().id}
                  == ModelChoice{Route::account, QStringLiteral("anthropic/claude-haiku-4.5")},
          QStringLiteral("and its text list, per million tokens in euros"),
          [&] { return text.isEmpty() ? QString() : text.first().price.summary(); });
    const QList<ModelInfo> openRouter = OpenRouterModels::decode(
        openRouterTranscription(), ModelList::transcription, QStringLiteral("OpenRouter"), speech.withoutPrices(), {},
        Route::openRouter);
    // all_of is true for an empty list, so isEmpty() has to be ruled out first, or a decoder that
    // returned nothing would pass.
    check(!openRouter.isEmpty() && openRouter.first().price.currency == QStringLiteral("USD")
              && std::all_of(openRouter.begin(), openRouter.end(),
                             [](const ModelInfo& model) {
                                 // A price per hour here would mean that the account's euro figure
                                 // had slipped into a dollar list. microsoft/mai-transcribe-2
                                 // stands in both lists under the same id, which is where the two
                                 // could mix.
                                 return !model.price.perHourOfAudio && model.route == Route::openRouter;
                             }),
          QStringLiteral("OpenRouter's lists stay in dollars; a table without its prices gives abilities alone"));

    using File = ModelCatalogStore::File;
    check(File::accountModels(ModelList::text).name() == QStringLiteral("parleyminder-text.json")
              && File::accountModels(ModelList::transcription).name() == QStringLiteral("parleyminder-transcription.json")
              && File::accountSpeechModels().name() == QStringLiteral("parleyminder-speech-models.json"),
          QStringLiteral("the account's lists are cached in files of their own"));
    // The expected address is joined as plain text, which works because the server's address has
    // no path, not even a slash at its end; with one, it would read "//v1".
    check(ParleyminderAddresses::apiAddress().toString() == ParleyminderAddresses::address().toString() + QStringLiteral("/v1")
              && ParleyminderGateway::packs() == QList<int>{10, 25, 50},
          QStringLiteral("the gateway's OpenRouter-shaped API is under /v1; the packs are €10, €25 and €50"));
    const QString builtIn = QLatin1String(AppInfo::kGatewayAddress);
    const QUrl& server = ParleyminderAddresses::server();
    // Together with the check after it, this ties four addresses into one: the built-in text,
    // server(), address() and the base URL of a client made without arguments.
    check(server.scheme() == QStringLiteral("https") && server.path().isEmpty() && server.toString() == builtIn
              && ParleyminderGateway().baseURL() == ParleyminderAddresses::address(),
          QStringLiteral("this build asks one server: ") + builtIn, [&] { return server.toString(); });
    check(ParleyminderAddresses::address() == server, QStringLiteral("which nothing changes in a release build"));
}

// Sign-in by a code sent to the address: started, confirmed, refused, over.
void CatalogAccountChecks::checkGatewaySignIn(const ParleyminderGateway& gateway,
                                       const std::shared_ptr<MockTransport>& transport)
{
    const ParleyminderGateway::PendingSignIn pending = gateway.startSignIn(FakeGateway::kEmail, kLabel);
    check(pending == ParleyminderGateway::PendingSignIn{QStringLiteral("p1"), FakeGateway::kSecret},
          QStringLiteral("sign-in starts with what to confirm the code with"));
    const QList<HTTPRequest> started = transport->requests();
    // With no request recorded, start stays empty, and since the check begins with start, its
    // later started.first() isn't reached.
    const std::optional<QJsonObject> start = started.isEmpty() ? std::nullopt : FakeGateway::bodyObject(started.first());
    check(start && firstAddress(*transport) == FakeGateway::base().toString() + QStringLiteral("/auth/start")
              && header(started.first(), QStringLiteral("Content-Type")) == QStringLiteral("application/json")
              && start->value(QStringLiteral("email")) == FakeGateway::kEmail
              && start->value(QStringLiteral("label")) == kLabel && !start->contains(QStringLiteral("referral")),
          QStringLiteral("the address and the computer's name go as JSON, and no referral when there's none"));

    // The code is passed in two groups, so one such as 123456 would go in as "123 456". The
    // request checked next has to carry it without the space.
    const QString spacedCode = FakeGateway::kRightCode.left(3) + QLatin1Char(' ') + FakeGateway::kRightCode.mid(3);
    check(gateway.confirmSignIn(pending, spacedCode)
              == ParleyminderGateway::SignInConfirmation::signedIn(FakeGateway::kToken, QStringLiteral("acc"),
                                                                   FakeGateway::kEmail),
          QStringLiteral("the right code hands the token over"));
    const HTTPRequest confirmed = transport->requests().last();
    const std::optional<QJsonObject> sent = FakeGateway::bodyObject(confirmed);
    check(confirmed.url.path() == QStringLiteral("/auth/confirm") && sent
              && sent->value(QStringLiteral("pending")) == QStringLiteral("p1")
              && sent->value(QStringLiteral("secret")) == FakeGateway::kSecret
              && sent->value(QStringLiteral("code")) == FakeGateway::kRightCode,
          QStringLiteral("sent as its digits, with what the start answered"), [&] { return writtenBody(sent); });
    check(gateway.confirmSignIn(pending, FakeGateway::kWrongCode) == ParleyminderGateway::SignInConfirmation::wrongCode(4),
          QStringLiteral("a wrong code says how many tries are left"));
    check(gateway.confirmSignIn(pending, kThirdCode) == ParleyminderGateway::SignInConfirmation::expired(),
          QStringLiteral("a sign-in that's over, expired or out of tries, says so"));
}

// What a signed-in computer asks: the account, a pack, sign-out, the offer and an invitation.
void CatalogAccountChecks::checkGatewayAccount(const ParleyminderGateway& gateway,
                                        const std::shared_ptr<MockTransport>& transport)
{
    const ParleyminderGateway::AccountView view = gateway.account(FakeGateway::kToken);
    // The view and the request are checked together, so no other call may come between account()
    // and this line. Comparing doubles with == holds here, since 4.2 read from JSON and the
    // literal 4.2 give the same double.
    check(view.balance == 4.2 && view.available == 4.2 && view.currency == QStringLiteral("EUR") && view.grants == 1
              && view.lastPack == 25 && view.referralLink == ParleyminderAddresses::siteURL() + QStringLiteral("/r/abc")
              && view.nextExpiry == ParleyminderGateway::date(QStringLiteral("2026-11-03T10:00:00.000Z"))
              && isBearer(transport->requests().last()),
          QStringLiteral("the account's balance, in euros, with its grant, its expiry and its last pack, asked with the token"));
    check(gateway.checkout(FakeGateway::kToken, 25)
              == ParleyminderGateway::Checkout{QUrl(FakeGateway::kPaymentPage), FakeGateway::kSession},
          QStringLiteral("a pack opens Stripe's page, for a Checkout session the purchase is known by"));
    check(view.entries && view.entries->isEmpty() && !view.holdsPurchase(FakeGateway::kSession),
          QStringLiteral("an account with no entry holds no purchase"));

    // The fake gateway answers the sign-out with a 401, which gets a Failure of its own,
    // signedOut(), where the 503 in checkAccount became a status with the gateway's message.
    const Attempt signOut = attemptFailing([&] { gateway.signOut(FakeGateway::kToken); });
    check(signOut.errorAs<Failure>() == Failure::signedOut() && signOut.message.contains(QStringLiteral("Sign in again")),
          QStringLiteral("a 401 from the gateway is a sign-in no longer recognized"), [&] { return signOut.message; });
    const Attempt again = attemptFailing([&] { gateway.account(FakeGateway::kToken); });
    check(!again.error, QStringLiteral("the account can be asked again"));

    const ParleyminderGateway::Offer offer = gateway.offer();
    const HTTPRequest offered = transport->requests().last();
    // Whether a credit is given and how much it is are separate facts: referral is false here
    // while referralEuros is still 1.0. The missing Authorization header is part of the check, as
    // offer() takes no token.
    check(offer.grant && !offer.referral && offer.grantEuros == 0.2 && offer.referralEuros == 1.0
              && offered.url.path() == QStringLiteral("/v1/offer")
              && !header(offered, QStringLiteral("Authorization")),
          QStringLiteral("the offer says what free credit the server still gives, and how much, asked without a token"));
    const QString invited = gateway.sendInvitation(FakeGateway::kToken);
    const HTTPRequest invitation = transport->requests().last();
    check(invited == FakeGateway::kEmail && invitation.method == QStringLiteral("POST")
              && invitation.url.path() == QStringLiteral("/v1/invitation") && isBearer(invitation),
          QStringLiteral("the invitation is emailed to the account's own address, which the gateway answers"));
}

} // namespace pm
