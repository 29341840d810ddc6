/*
 * Talks to Anthropic over HTTP: it reads the model list page by page and streams an answer line by
 * line. Both paths build their request with request(), which adds the key and version headers, and
 * run it inside m_http.withRetries. The model list is retried one page at a time, while an answer
 * may be retried only until its first line has arrived.
 */
#include "Models/AnthropicAPI.h"

#include "Core/AppInfo.h"
#include "Foundation/WebAddress.h"
#include "Models/AnthropicModels.h"
#include "Models/ModelListDocument.h"
#include "Network/APIKeyHeaders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pm {

namespace {

// Ends the loop in modelList() even if the server keeps reporting more. With 1000 asked for per
// page, 20 pages make at most 20,000 models when the server keeps to that limit.
constexpr int kMostPages = 20;
constexpr double kListTimeout = 30;
constexpr char kVersionHeader[] = "anthropic-version";
constexpr char kVersion[] = "2023-06-01";
constexpr char kBetaHeader[] = "anthropic-beta";

QUrl console(const char* path)
{
    return WebAddress::fixed(QStringLiteral("https://") + QLatin1String(AppInfo::kAnthropicConsoleHost)
                             + QLatin1String(path));
}

[[noreturn]] void throwInvalid(const char* what)
{
    throw AnthropicError::invalidResponse(QLatin1String(what));
}

} // namespace

const QUrl& AnthropicAPI::address()
{
    static const QUrl url = WebAddress::fixed(QStringLiteral("https://") + QLatin1String(AppInfo::kAnthropicAPIHost)
                                              + QStringLiteral("/v1"));
    return url;
}

const QUrl& AnthropicAPI::keysPage()
{
    static const QUrl url = console("/settings/keys");
    return url;
}

const QUrl& AnthropicAPI::billingPage()
{
    static const QUrl url = console("/settings/billing");
    return url;
}

// The clock is dereferenced here, so the connection must carry one. The three functions turn a
// failed response into AnthropicHTTPError, that failure into the user-facing AnthropicError, and
// an unusable answer into invalidResponse.
AnthropicAPI::AnthropicAPI(const EngineConnection& connection)
    : m_baseURL(connection.baseURL)
    , m_token(connection.token)
    , m_http(
          QStringLiteral("Anthropic"), connection.transport, connection.pacing, {}, connection.log,
          [](const HTTPResponse& response) { return AnthropicHTTPError(response); },
          [](const AnthropicHTTPError& failure) { return std::make_exception_ptr(failure.error()); },
          [](const QString& what) { return std::make_exception_ptr(AnthropicError::invalidResponse(what)); },
          *connection.clock)
{
}

HTTPRequest AnthropicAPI::request(const QString& method, const QUrl& url, const QString& accept) const
{
    HTTPRequest request;
    request.method = method;
    request.url = url;
    request.headers.insert(QLatin1String(APIKeyHeaders::kAnthropic), m_token);
    request.headers.insert(QLatin1String(kVersionHeader), QLatin1String(kVersion));
    request.headers.insert(QStringLiteral("Accept"), accept);
    return request;
}

// The first page has no cursor and asks for limit=1000 alone; after a page whose last_id is "m9"
// the query is limit=1000 and after_id=m9.
QUrl AnthropicAPI::pageAddress(const std::optional<QString>& cursor) const
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("limit"), QStringLiteral("1000")}};
    if (cursor)
        query.append({QStringLiteral("after_id"), *cursor});
    return WebAddress::withQuery(WebAddress::appendingPath(m_baseURL, QStringLiteral("models")), query);
}

QByteArray AnthropicAPI::modelList() const
{
    QJsonArray items;
    std::optional<QString> cursor;
    for (int page = 1;; ++page) {
        const QUrl url = pageAddress(cursor);
        // Checked before anything is sent, so a base address that gives no valid URL throws on the
        // first page.
        if (!url.isValid())
            throwInvalid(ModelListDocument::kBadAddress);
        HTTPRequest pageRequest = request(QStringLiteral("GET"), url, QStringLiteral("application/json"));
        pageRequest.timeout = kListTimeout;
        // The retries wrap one page, so trouble on page 3 doesn't fetch pages 1 and 2 again. An
        // exception that leaves withRetries discards the pages joined so far.
        const QByteArray body = m_http.withRetries(QStringLiteral("Reading Anthropic's models"),
                                                   [&] { return m_http.send(pageRequest).body; });
        const QJsonDocument document = QJsonDocument::fromJson(body);
        const QJsonObject object = document.object();
        if (!document.isObject() || !object.value(QStringLiteral("data")).isArray())
            throwInvalid(ModelListDocument::kUnreadable);
        for (const QJsonValue item : object.value(QStringLiteral("data")).toArray())
            items.append(item);
        const QJsonValue lastID = object.value(QStringLiteral("last_id"));
        // has_more must be the JSON value true; if it is missing or the string "true", the list
        // ends here. Without a usable last_id there is no next page to ask for. On page 20 the
        // list is cut without an error.
        if (object.value(QStringLiteral("has_more")) != QJsonValue(true) || !lastID.isString()
            || lastID.toString().isEmpty() || page == kMostPages)
            break;
        cursor = lastID.toString();
    }
    const QByteArray joined
        = QJsonDocument(QJsonObject{{QStringLiteral("data"), items}}).toJson(QJsonDocument::Compact);
    // Called for its exception alone; the decoded models are dropped.
    AnthropicModels::decode(joined);
    return joined;
}

void AnthropicAPI::message(const QByteArray& body, const QStringList& betas, double idleTimeout,
                           const Receive& receive) const
{
    HTTPRequest post = request(QStringLiteral("POST"), WebAddress::appendingPath(m_baseURL, QStringLiteral("messages")),
                               QStringLiteral("text/event-stream"));
    post.headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
    // Several betas share one header, so "a" and "b" are sent as "a,b"; with none the header is
    // left out.
    if (!betas.isEmpty())
        post.headers.insert(QLatin1String(kBetaHeader), betas.join(QLatin1Char(',')));
    post.body = HTTPRequest::Body::fromData(body);
    post.timeout = idleTimeout;
    m_http.withRetries(QStringLiteral("Writing the answer"), [&] {
        // Declared inside the retried function, so each attempt starts with false. It is set
        // before receive runs, because a line that was handed on can't be taken back.
        bool began = false;
        try {
            m_http.stream(post, [&](const QByteArray& line) {
                began = true;
                receive(line);
            });
        } catch (const URLError& error) {
            // An answer that has begun is never asked for again.
            if (began)
                throw AnthropicError::interrupted(error.localizedDescription());
            // No line has reached the receiver yet, so the URLError goes on unchanged and
            // withRetries can judge it. After the first line an AnthropicError takes its place,
            // since a second attempt would hand the receiver the answer's beginning twice.
            throw;
        }
    });
}

} // namespace pm
