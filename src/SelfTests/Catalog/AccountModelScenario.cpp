/*
 * Builds an account model that talks to a fake gateway, with its hooks recorded or stubbed, so
 * that checks can steer it through flags. The gateway's answers and several hooks read those flags
 * at the moment they are called, so a check changes the account by setting a flag between two
 * requests. The catalog is filled from files written first, and the model is built last because it
 * is handed the gateway, the secrets, the catalog and the settings. Teardown runs the other way
 * round.
 */
#include "SelfTests/Catalog/AccountModelScenario.h"

#include "Foundation/Clock.h"
#include "Platform/UserDefaults.h"
#include "SelfTests/Catalog/CatalogChecks.h"
#include "SelfTests/Catalog/FakeGateway.h"

namespace pm {

namespace {

const QByteArray kCachedTranscriptionList
    = R"({"currency":"EUR","data":[{"id":"microsoft/mai-transcribe-2","name":"Microsoft AI: MAI-Transcribe 2",)"
      R"("architecture":{"output_modalities":["transcription"]},"pricing":{"prompt":"0.28","completion":"0"}},)"
      R"({"id":"google/gemini-3.5-transcribe","name":"Google: Gemini 3.5 Transcribe",)"
      R"("architecture":{"output_modalities":["transcription"]},"pricing":{"prompt":"0.9","completion":"0"}}]})";
const QByteArray kRevoked
    = R"({"error":{"code":401,"message":"No valid Parleyminder account token came with the request."}})";
const QString kLaterSession = QStringLiteral("cs_2");
// Shared by both account views: a purchase adds entries in front of the grant and leaves the grant
// as it was.
const QString kGrantEntry
    = QStringLiteral(R"({"id":"e1","kind":"grant","amount":1,"at":"2026-10-06T10:00:00.000Z","key":"signup:acc"})");

// The account before a purchase: the sign-up grant alone; after it: the pack, a use and "lastPack".
HTTPResponse scenarioAccountView(bool purchased)
{
    // Newest entry first. The purchase's key carries kSession, the session of a page opened before
    // the purchase, so it matches that page and not a later one, which gets cs_2.
    const QString entries
        = purchased ? QStringLiteral(R"([{"id":"e3","kind":"usage","amount":-0.02,"at":"2026-10-06T10:02:00.000Z"},)"
                                     R"({"id":"e2","kind":"purchase","amount":25,"at":"2026-10-06T10:01:00.000Z",)"
                                     R"("key":"stripe:%1"},%2])")
                          .arg(FakeGateway::kSession, kGrantEntry)
                    : QLatin1Char('[') + kGrantEntry + QLatin1Char(']');
    // %2 fills both balance and available. After the purchase that is 1 + 25 - 0.02 = 25.98, the
    // sum of the three entries. %3 brings its own comma, so leaving it empty still gives valid
    // JSON.
    return FakeGateway::json(QStringLiteral(R"({"id":"acc","email":"%1","currency":"EUR","balance":%2,"held":0,)"
                                            R"("available":%2,"grants":1,%3"entries":%4})")
                                 .arg(FakeGateway::kEmail, purchased ? QStringLiteral("25.98") : QStringLiteral("1"),
                                      purchased ? QStringLiteral(R"("lastPack":25,)") : QString(), entries)
                                 .toUtf8());
}

} // namespace

const QString AccountModelScenario::kTypedEmail = QStringLiteral(" A@B.Cd ");
const QString AccountModelScenario::kOtherEmail = QStringLiteral("x@y.zz");

AccountModelScenario::AccountModelScenario(const QString& suiteFolder)
    : suite(defaults.launch())
    , settings(std::make_unique<AppSettings>(suite))
    , gateway(FakeGateway::transport({[this] {
                                          // Tested before the purchase, so a revoked account gets
                                          // the 401 whether or not it has bought a pack.
                                          if (revoked.isSet()) {
                                              return MockTransport::response(401, kRevoked);
                                          }
                                          return scenarioAccountView(purchased.isSet());
                                      },
                                      // A page opened after the purchase is a new payment session.
                                      [this] { return purchased.isSet() ? kLaterSession : FakeGateway::kSession; },
                                      true}))
{
    // Both files are saved before the catalog is built. Its own requests are answered with 500, so
    // the models it lists come from this cache.
    const ModelCatalogStore store
        = CatalogChecks::storeAt(suiteFolder + QStringLiteral("/account-model-cache"), std::nullopt);
    store.save(FakeGateway::speechTable(), ModelCatalogStore::File::accountSpeechModels());
    store.save(kCachedTranscriptionList, ModelCatalogStore::File::accountModels(OpenRouterAPI::ModelList::transcription));
    catalog = CatalogChecks::catalog(store, CatalogChecks::answering(500), std::make_shared<MemorySecrets>(),
                                     std::nullopt);

    ParleyminderAccountModel::Services services;
    services.open = [this](const QUrl& page) { opened.append(page); };
    services.showAddCredit = [this] { shown.append(QStringLiteral("Add Credit")); };
    services.isInFront = [this] { return inFront.isSet(); };
    services.log = [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {};
    services.signedIn = [] {};
    services.locateClaudeCode = [this](const QString&) {
        return claudeMissing.isSet() ? std::nullopt : std::optional(QStringLiteral("/usr/bin/true"));
    };
    services.clock = &Clock::system();
    // A short poll keeps the checks quick: 5 / 0.02 leaves room for about 250 polls before the
    // wait runs out.
    services.purchasePoll = 0.02;
    services.purchaseWait = 5;
    model = std::make_unique<ParleyminderAccountModel>(ParleyminderGateway(FakeGateway::base(), gateway),
                                                       CredentialStore{secrets, {}}, *catalog, *settings,
                                                       std::move(services));
}

AccountModelScenario::~AccountModelScenario()
{
    // The model's workers may still call hooks that use this object, so the model ends first,
    // while the catalog, the flags and the recorders still exist.
    model.reset();
    catalog.reset();
}

} // namespace pm
