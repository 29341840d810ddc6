/*
 * Lists the sections of the catalog suite, runs them in order, and gives them the tools they
 * share: waits, fake transports, stores and clients on test settings, and texts for failed checks.
 * A section receives the suite, makes its own checks object from it and calls that object's entry
 * method. runCatalogChecks builds the suite, runs it and only then asks for the result. The stores
 * made through store() lie in the suite's folder, so sections stay apart only by the names they
 * choose.
 */
#include "SelfTests/Catalog/CatalogChecks.h"

#include "Core/UpdateFeed.h"
#include "Foundation/AppError.h"
#include "SelfTests/Catalog/CatalogAPIChecks.h"
#include "SelfTests/Catalog/CatalogAccountChecks.h"
#include "SelfTests/Catalog/CatalogAccountModelChecks.h"
#include "SelfTests/Catalog/CatalogCacheChecks.h"
#include "SelfTests/Catalog/CatalogConnectionChecks.h"
#include "SelfTests/Catalog/CatalogConnectionLostChecks.h"
#include "SelfTests/Catalog/CatalogDecodingChecks.h"
#include "SelfTests/Catalog/CatalogKeyListedChecks.h"
#include "SelfTests/Catalog/CatalogOfferedChecks.h"
#include "SelfTests/Catalog/CatalogPKCEChecks.h"
#include "SelfTests/Catalog/CatalogRegionChecks.h"
#include "SelfTests/Catalog/CatalogSecureConnectionChecks.h"
#include "SelfTests/Catalog/CatalogSpeechTableChecks.h"
#include "SelfTests/Catalog/CatalogZeroRetentionChecks.h"
#include "SelfTests/Frame/Waits.h"

namespace pm {

namespace {

// 100 pauses of 50 ms: a condition that never comes true costs about 5 seconds before its check
// fails.
constexpr int kPollTries = 100;
constexpr int kPollPauseMilliseconds = 50;

} // namespace

// The sections run in the order of this list, and a section that isn't in it doesn't run. Each
// checks object is a temporary that lives for its one call, so nothing may keep a pointer to it
// after the section returns.
QList<CatalogChecks::Section> CatalogChecks::sections()
{
    return {
        {QStringLiteral("Reading OpenRouter's model lists"), [](CatalogChecks& checks) { CatalogDecodingChecks(checks).checkDecoding(); }},
        {QStringLiteral("speech-models.json and the bundled snapshot"), [](CatalogChecks& checks) { CatalogSpeechTableChecks(checks).checkSpeechTable(); }},
        {QStringLiteral("Cached for a day, else the bundled snapshot"), [](CatalogChecks& checks) { CatalogCacheChecks(checks).checkCache(); }},
        {QStringLiteral("Models offered per route; favorites and recents"), [](CatalogChecks& checks) { CatalogOfferedChecks(checks).checkOffered(); }},
        {QStringLiteral("Anthropic's and Gemini's models, listed for the user's key"), [](CatalogChecks& checks) { CatalogKeyListedChecks(checks).checkKeyListed(); }},
        {QStringLiteral("OpenRouter's answers: key status, 401, 402, 429"), [](CatalogChecks& checks) { CatalogAPIChecks(checks).checkAPI(); }},
        {QStringLiteral("A secure connection that fails: the host, the codes, what to do"),
         [](CatalogChecks& checks) { CatalogSecureConnectionChecks(checks).checkSecureConnection(); }},
        {QStringLiteral("A connection lost: when, how far, whether the computer stayed online, the gateway's request ID"),
         [](CatalogChecks& checks) { CatalogConnectionLostChecks(checks).checkConnectionLost(); }},
        {QStringLiteral("OpenRouter's regions: addresses, lists and the key's regions"), [](CatalogChecks& checks) { CatalogRegionChecks(checks).checkRegions(); }},
        {QStringLiteral("Zero data retention: the list, the marks, the refusal"), [](CatalogChecks& checks) { CatalogZeroRetentionChecks(checks).checkZeroRetention(); }},
        {QStringLiteral("Connect OpenRouter: PKCE and the browser's callback"), [](CatalogChecks& checks) { CatalogPKCEChecks(checks).checkPKCE(); }},
        {QStringLiteral("Connect OpenRouter: the whole connection on a local port"), [](CatalogChecks& checks) { CatalogConnectionChecks(checks).checkConnection(); }},
        {QStringLiteral("The Parleyminder account: lists in euros, and the gateway's answers"), [](CatalogChecks& checks) { CatalogAccountChecks(checks).checkAccount(); }},
        {QStringLiteral("The account in the app: signing in, the balance, a pack paid for in the browser, credit first"),
         [](CatalogChecks& checks) { CatalogAccountModelChecks(checks).checkAccountModel(); }},
    };
}

CatalogChecks::CatalogChecks()
    : m_root(QStringLiteral("catalog-checks"))
{
}

void CatalogChecks::run(const QList<Section>& sections)
{
    // The root's run encloses all the sections, so they work in one folder and a file left by one
    // is still there for the next.
    m_root.run([&] {
        for (const Section& each : sections)
            suiteRun().section(each.title, [&] { each.body(*this); });
    });
}

// Returns false when the time runs out, without failing a check itself. Callers may ignore the
// result as long as they check the condition afterwards.
bool CatalogChecks::eventually(const std::function<bool()>& condition)
{
    return poll(condition, kPollTries, kPollPauseMilliseconds);
}

bool CatalogChecks::poll(const std::function<bool()>& condition, int pauses, int milliseconds)
{
    return SelfTest::Waits::poll(condition, pauses, milliseconds);
}

void CatalogChecks::wait(int milliseconds)
{
    // The pause is given in seconds. Dividing by 1000.0 keeps the fraction: 100 ms becomes 0.1,
    // where a whole-number division would give 0.
    SelfTest::Waits::pause(milliseconds / 1000.0);
}

// Turns a throw into a value, so that a check can look at the error and at what the store holds
// afterwards. After a throw, result keeps its initial value.
CatalogChecks::Attempt CatalogChecks::attempt(const std::function<bool()>& call)
{
    Attempt outcome;
    try {
        outcome.result = call();
    } catch (const std::exception& error) {
        // Taken inside the handler, the only place where the exception is current; it keeps the
        // real type for errorAs. Something thrown that isn't a std::exception passes through.
        outcome.error = std::current_exception();
        outcome.message = AppError::description(error);
    }
    return outcome;
}

// Gives the same answer to every request, whatever its address, so a check that cares about the
// address has to read it from the transport. The body is kept inside the function and outlives the
// call.
std::shared_ptr<MockTransport> CatalogChecks::answering(int status, QByteArray body)
{
    return std::make_shared<MockTransport>(
        [status, body = std::move(body)](const HTTPRequest&, int) { return MockTransport::response(status, body); });
}

std::shared_ptr<MockTransport> CatalogChecks::servingLists(QByteArray text, QByteArray transcription,
                                                           QByteArray zeroRetention)
{
    return std::make_shared<MockTransport>([text = std::move(text), transcription = std::move(transcription),
                                            zeroRetention = std::move(zeroRetention)](const HTTPRequest& request, int) {
        // The endpoints are told by their path and must be tested first. The two model lists share
        // the path /models and differ by the query alone: /models?output_modalities=transcription
        // gets the transcription list, /models the text one. Any query at all counts as
        // transcription, so checks compare the address too.
        if (request.url.path().endsWith(QStringLiteral("/endpoints/zdr")))
            return MockTransport::response(200, zeroRetention);
        return MockTransport::response(200, request.url.hasQuery() ? transcription : text);
    });
}

HTTPPacing CatalogChecks::fastPacing()
{
    // The values are matched to HTTPPacing's fields by position, so reordering the fields there
    // changes what these mean.
    return HTTPPacing{3, 0.01, 0.01, 0.01, 5};
}

OpenRouterAPI CatalogChecks::client(std::shared_ptr<HTTPTransport> transport, std::optional<QString> key, QUrl base,
                                    HTTPPacing pacing, std::function<void(bool)> onRateLimit, ActivityLogFunction log)
{
    return OpenRouterAPI({.baseURL = std::move(base),
                          .token = key.value_or(QString()),
                          .transport = std::move(transport),
                          .pacing = pacing,
                          .log = std::move(log)},
                         QStringLiteral("OpenRouter"), OpenRouterAPI::attribution(), std::move(onRateLimit));
}

// The component is the name of the cache folder under the suite's root. Two stores given the same
// name see each other's files, so a check that needs an empty cache picks a new one.
ModelCatalogStore CatalogChecks::store(const QString& component, std::optional<QString> bundled,
                                       std::function<QDateTime()> now) const
{
    return storeAt(m_root.pathTo(component), std::move(bundled), std::move(now));
}

ModelCatalogStore CatalogChecks::storeAt(const QString& cache, std::optional<QString> bundled,
                                         std::function<QDateTime()> now)
{
    // An empty function would throw when called, so the real time in UTC takes its place.
    if (!now)
        now = [] { return QDateTime::currentDateTimeUtc(); };
    // A copy is fresh for 86,400 seconds, a day, and a failed download is left alone for 21,600,
    // six hours. The cache checks move their clock to either side of these two limits, so changing
    // one here means changing their steps.
    return {cache, std::move(bundled), 86400, 21600, std::move(now)};
}

std::unique_ptr<ModelCatalog> CatalogChecks::catalog(const ModelCatalogStore& store,
                                                     std::shared_ptr<HTTPTransport> transport,
                                                     std::shared_ptr<SecretStorage> secrets, std::optional<QUrl> feed)
{
    // The storage is shared with the caller, who can write a key later or count the reads while
    // the catalog is in use. Activity entries are dropped.
    return std::make_unique<ModelCatalog>(store, std::move(transport), std::move(feed),
                                          CredentialStore{std::move(secrets), {}},
                                          [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
}

std::optional<QUrl> CatalogChecks::defaultFeed()
{
    return UpdateFeed::url();
}

std::optional<QString> CatalogChecks::header(const HTTPRequest& request, const QString& name)
{
    // Goes through the headers one by one because their names are compared without regard to case,
    // as HTTP treats them. A header with an empty value is returned as such; nullopt means it
    // wasn't sent.
    for (auto it = request.headers.begin(); it != request.headers.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

QStringList CatalogChecks::addresses(const QList<HTTPRequest>& requests)
{
    QStringList found;
    // Fully encoded, so that an address can be compared character by character with an expected
    // one; the order is that of the requests.
    for (const HTTPRequest& request : requests)
        found.append(request.url.toString(QUrl::FullyEncoded));
    return found;
}

QString CatalogChecks::firstAddress(const MockTransport& transport)
{
    const QStringList all = addresses(transport.requests());
    // Without a request the text is empty, so a comparison with an expected address fails as a
    // check instead of reading from an empty list.
    return all.isEmpty() ? QString() : all.first();
}

QString CatalogChecks::lastAddress(const MockTransport& transport)
{
    const QStringList all = addresses(transport.requests());
    return all.isEmpty() ? QString() : all.last();
}

QString CatalogChecks::origin(OpenRouterAPI::Region region)
{
    return QStringLiteral("https://") + host(region);
}

// The quotes make an empty or padded item visible: the items a and b print as ["a", "b"], no items
// as [].
QString CatalogChecks::texts(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items)
        quoted.append(QLatin1Char('"') + item + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QStringList CatalogChecks::ids(const QList<ModelInfo>& models)
{
    QStringList found;
    for (const ModelInfo& model : models)
        found.append(model.id);
    return found;
}

// Takes the model's ID only: two choices of the same model on different routes give the same text
// twice.
QStringList CatalogChecks::ids(const QList<ModelChoice>& choices)
{
    QStringList found;
    for (const ModelChoice& choice : choices)
        found.append(choice.model);
    return found;
}

// Keeps the route and the ID, which is what makes a ModelInfo comparable with a choice saved in
// the settings.
QList<ModelChoice> CatalogChecks::choices(const QList<ModelInfo>& models)
{
    QList<ModelChoice> found;
    for (const ModelInfo& model : models)
        found.append({model.route, model.id});
    return found;
}

QStringList CatalogChecks::markedIDs(const QList<ModelInfo>& models)
{
    QStringList found;
    for (const ModelInfo& model : models) {
        if (model.zeroRetention)
            found.append(model.id);
    }
    return found;
}

QString CatalogChecks::regionNames(const QList<OpenRouterAPI::Region>& regions)
{
    QStringList names;
    for (const OpenRouterAPI::Region region : regions) {
        // There is no default case, so a region added to the enum prints nothing until it gets a
        // line here.
        switch (region) {
        case OpenRouterAPI::Region::global: names.append(QStringLiteral("global")); break;
        case OpenRouterAPI::Region::europe: names.append(QStringLiteral("europe")); break;
        case OpenRouterAPI::Region::unitedStates: names.append(QStringLiteral("unitedStates")); break;
        }
    }
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString CatalogChecks::errorPrint(const std::optional<OpenRouterError>& error)
{
    if (!error)
        return QStringLiteral("none");
    // Each arg call fills the lowest numbers still open, so the calls must follow the order of the
    // markers. The error's text goes in with the last call, so a percent sign followed by a digit
    // inside it isn't taken for a marker.
    return QStringLiteral("%1(provider: \"%2\", status: %3, permitted: %4, text: \"%5\")")
        .arg(error->typeAndCase(), error->provider())
        .arg(error->status())
        .arg(regionNames(error->permitted()), error->text());
}

QString CatalogChecks::sourceName(ModelCatalogStore::Source source)
{
    switch (source) {
    case ModelCatalogStore::Source::cache: return QStringLiteral("cache");
    case ModelCatalogStore::Source::bundled: return QStringLiteral("bundled");
    case ModelCatalogStore::Source::none: return QStringLiteral("none");
    }
    // Reached only by a value outside the enum's cases.
    return {};
}

// The arguments aren't used: the suite is run the same way whatever is passed. The value returned
// is the one finish gives.
int SelfTest::runCatalogChecks(const QStringList&)
{
    CatalogChecks checks;
    checks.run();
    return checks.finish();
}

// To be called after run, when the counts are complete. The braces stand in the text as they are;
// the run that did the counting receives it.
int CatalogChecks::finish() const
{
    return suiteRun().finish({QStringLiteral("\nCatalog checks: {passed} passed, {failed} failed")});
}

} // namespace pm
