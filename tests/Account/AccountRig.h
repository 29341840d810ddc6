/*
 * A request takes one path through the rig: a worker of the model sends it, the fake transport
 * hands it to respond(), and the answer stored for its method and path runs there. Tests store
 * answers with answer(), build the model with make() or signedIn(), and afterwards look at sent(),
 * log and the fields the hooks fill. Storing, lookup and sent() depend on one spelling of a route.
 * Destruction has an order to keep, since workers call back into the rig.
 */
#pragma once
// An account model over a scripted gateway: answers by method and path on a fake transport,
// secrets in memory, a given environment, a hand-moved clock, a catalog whose account lists
// price MAI-Transcribe 2 at 0.28 €/h, throw-away settings, and hooks that note their calls.
// Header-only; the test's main thread (the answers run on the model's workers).

#include "Account/ParleyminderAccountModel.h"
#include "App/AppSettings.h"
#include "App/AppSettingsTestSupport.h"
#include "Models/CatalogFixture.h"
#include "Models/MemorySecrets.h"
#include "Network/MockTransport.h"
#include "Support/Messages.h"
#include "Support/SpinUntil.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <mutex>

namespace pm::test {

// The gateway's routes as AccountRig answers them.
namespace AccountRoutes {
// The keys have the form routeOf() builds: method, space, path without its leading slash. Another
// spelling matches nothing, and the request gets the 404.
inline const QString kStart = QStringLiteral("POST auth/start");
inline const QString kConfirm = QStringLiteral("POST auth/confirm");
inline const QString kAccount = QStringLiteral("GET v1/account");
inline const QString kSignOut = QStringLiteral("POST v1/signout");
inline const QString kCheckout = QStringLiteral("POST v1/checkout");
inline const QString kOffer = QStringLiteral("GET v1/offer");
inline const QString kInvitation = QStringLiteral("POST v1/invitation");
} // namespace AccountRoutes

class AccountRig {
public:
    using Answer = std::function<HTTPResponse(const HTTPRequest& request)>;

    static inline const QUrl kBase{QStringLiteral("https://gateway.test/")};
    static constexpr char kToken[] = "tok-1";

    explicit AccountRig(bool pricedAudio = true)
    {
        const auto list = OpenRouterAPI::ModelList::transcription;
        // These two entries are what the account offers; the tests of the fallback rely on other
        // models, openai/whisper-1 among them, being absent.
        CatalogFolder::write(folder.cache(), ModelCatalogStore::File::accountModels(list).name(),
                             test::list({listEntry(QStringLiteral("microsoft/mai-transcribe-2"),
                                                   QStringLiteral("Microsoft AI: MAI-Transcribe 2")),
                                         listEntry(QStringLiteral("google/gemini-3.5-transcribe"),
                                                   QStringLiteral("Google: Gemini 3.5 Transcribe"))}));
        if (pricedAudio) {
            CatalogFolder::write(folder.cache(), ModelCatalogStore::File::accountSpeechModels().name(),
                                 R"({"models":{"microsoft/mai-transcribe-2":{"pricePerHour":0.28}}})");
        }
        // The catalog gets secrets of its own, so it doesn't see the account token, and a log that
        // drops its entries, so they don't mix with the account model's in the rig's log.
        catalog = std::make_unique<ModelCatalog>(folder.store(), transport, std::nullopt,
                                                 CredentialStore{std::make_shared<MemorySecrets>(), {}},
                                                 [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
        settings = std::make_unique<AppSettings>(suite, [] { return QString(); });
    }

    // The model's and the catalog's workers end before the answers they may still be reading go.
    ~AccountRig()
    {
        // The model goes first because it was given a reference to the catalog. Left to the
        // members' own order, m_answers and m_mutex, declared last, would be destroyed before the
        // workers that use them have ended.
        model.reset();
        catalog.reset();
    }
    // The transport's function and the hooks hold this object's address; a copy's would still call
    // the original.
    AccountRig(const AccountRig&) = delete;
    AccountRig& operator=(const AccountRig&) = delete;

    // Makes the model; answers and secrets may be set before or after.
    ParleyminderAccountModel& make() { return make(*settings); }
    // The settings passed in must outlive the model. A second call replaces the model, so a
    // reference returned earlier is no longer valid.
    ParleyminderAccountModel& make(AppSettings& kept)
    {
        ParleyminderAccountModel::Services services;
        services.open = [this](const QUrl& page) { opened.append(page); };
        services.showAddCredit = [this] { ++addCreditShown; };
        services.isInFront = [this] { return inFront; };
        services.log = [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            log.append(ActivityEntry::make(level, ActivityEntry::Category::app, message, details));
        };
        services.signedIn = [this] { ++signedInCalls; };
        services.locateClaudeCode = [this](const QString&) { return claude; };
        services.clock = &folder.clock;
        model = std::make_unique<ParleyminderAccountModel>(ParleyminderGateway(kBase, transport),
                                                           CredentialStore{secrets, environment}, *catalog, kept,
                                                           std::move(services));
        return *model;
    }

    // "GET v1/account" and the like.
    void answer(const QString& route, Answer answer)
    {
        std::lock_guard lock(m_mutex);
        m_answers.insert(route, std::move(answer));
    }
    void answer(const QString& route, int status, const QByteArray& body)
    {
        answer(route, [status, body](const HTTPRequest&) { return MockTransport::response(status, body); });
    }

    // The requests sent to the route, in order.
    QList<HTTPRequest> sent(const QString& route) const
    {
        QList<HTTPRequest> matching;
        for (const HTTPRequest& request : transport->requests()) {
            if (routeOf(request) == route)
                matching.append(request);
        }
        return matching;
    }
    static QJsonObject body(const HTTPRequest& request)
    {
        // A request without a body gives an empty object, so a check of a field fails rather than
        // crashes.
        return QJsonDocument::fromJson(request.body ? request.body->data : QByteArray()).object();
    }

    // Both %1 take the amount, so the balance equals what is available. An extra is joined by a
    // comma: with 5 and "lastPack":10 the text ends in "grants":0,"lastPack":10}.
    static QByteArray account(double available, const QString& extra = {})
    {
        return QStringLiteral(R"({"id":"acc-1","email":"ann@example.com","currency":"EUR","balance":%1,"held":0,)"
                              R"("available":%1,"grants":0%2})")
            .arg(available)
            .arg(extra.isEmpty() ? QString() : QStringLiteral(",") + extra)
            .toUtf8();
    }

    // Signed in with a saved token as a later launch finds it.
    ParleyminderAccountModel& signedIn(double available = 5)
    {
        // Token and answer are in place before refresh(), which needs the one to sign in and the
        // other for the view.
        secrets->write(QString::fromLatin1(kToken), Credential::account);
        answer(AccountRoutes::kAccount, 200, account(available));
        ParleyminderAccountModel& made = make();
        made.refresh();
        // EXPECT rather than ASSERT, which can't be used in a function that returns a value.
        EXPECT_TRUE(spinUntil([&] { return made.view().has_value(); }));
        return made;
    }

    QStringList messages() const { return test::messagesOf(log); }

    CatalogFolder folder;
    std::shared_ptr<UserDefaults> suite = freshSuite();
    std::shared_ptr<MemorySecrets> secrets = std::make_shared<MemorySecrets>();
    QHash<QString, QString> environment;
    // Member initialisers finish before the constructor's body makes the catalog, so m_answers
    // exists before a request can arrive, though it is declared later.
    std::shared_ptr<MockTransport> transport = std::make_shared<MockTransport>(
        [this](const HTTPRequest& request, int) { return respond(request); });
    std::unique_ptr<ModelCatalog> catalog;
    std::unique_ptr<AppSettings> settings;
    QList<ActivityEntry> log;
    QList<QUrl> opened;
    int addCreditShown = 0;
    bool inFront = true;
    int signedInCalls = 0;
    std::optional<QString> claude = QStringLiteral("/usr/bin/claude");
    std::unique_ptr<ParleyminderAccountModel> model;

private:
    static QString routeOf(const HTTPRequest& request)
    {
        // path() starts with a slash and leaves out a query: GET with "/v1/account" becomes "GET
        // v1/account".
        return request.method + QLatin1Char(' ') + request.url.path().mid(1);
    }

    HTTPResponse respond(const HTTPRequest& request)
    {
        Answer answer;
        {
            std::lock_guard lock(m_mutex);
            // Copied out so that it runs without the lock: an answer may block in a test's held
            // step, and answer() and other workers would then wait for it.
            answer = m_answers.value(routeOf(request));
        }
        return answer ? answer(request) : MockTransport::response(404, R"({"error":"no such route"})");
    }

    mutable std::mutex m_mutex;
    QHash<QString, Answer> m_answers;
};

} // namespace pm::test
