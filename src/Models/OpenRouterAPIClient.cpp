// The client half of OpenRouterAPI: its requests and the answers it reads.

#include "Models/OpenRouterAPI.h"

#include "Foundation/JSONRecord.h"
#include "Foundation/Trimming.h"
#include "Foundation/WebAddress.h"
#include "Models/ModelListDocument.h"
#include "Models/OpenRouterHTTPError.h"
#include "Models/OpenRouterKeyStatus.h"
#include "Models/OpenRouterModels.h"
#include "Models/OpenRouterSliceRefusal.h"
#include "Models/OpenRouterZeroRetention.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace pm {

namespace {

// The limit request() gives each request; chatCompletion() and transcription() replace it with
// their caller's.
constexpr double kOpenRouterTimeout = 30;
const QString kJSON = QStringLiteral("application/json");

// Sets the header, replacing one of the same name in any case.
void setHeader(QMap<QString, QString>& headers, const QString& name, const QString& value)
{
    // QMap tells keys apart by case, so insert() alone would leave "accept" standing beside
    // "Accept".
    headers.removeIf(
        [&](const QMap<QString, QString>::iterator& it) { return it.key().compare(name, Qt::CaseInsensitive) == 0; });
    headers.insert(name, value);
}

// The statuses transcription() takes as a verdict on the slice itself: 413, for instance, is
// HTTP's answer to content that is too large. Another status, such as 500, is rethrown there
// unchanged.
bool refusesTheSlice(int status)
{
    return status == 408 || status == 413 || status == 504 || status == 524;
}

QString descriptionOf(const std::exception& error)
{
    if (const auto* appError = dynamic_cast<const AppError*>(&error))
        return appError->localizedDescription();
    return QString::fromUtf8(error.what());
}

} // namespace

OpenRouterAPI::OpenRouterAPI(const EngineConnection& connection, QString provider, QMap<QString, QString> headers,
                             std::function<void(bool waiting)> onRateLimit)
    : m_baseURL(connection.baseURL)
    , m_token(connection.token.isEmpty() ? std::nullopt : std::optional(connection.token))
    , m_provider(std::move(provider))
    , m_headers(std::move(headers))
{
    // The lambdas below copy the name instead of capturing this, because the client is shared by
    // copies and can outlive the object that built it. It is read from the member, since the
    // parameter was already moved from in the initializer list.
    const QString name = m_provider;
    // The first lambda makes the typed HTTP failure that exchange() and transcription() catch; the
    // other two make provider-named errors from such a failure or from a description of a bad
    // answer. The clock pointer is dereferenced here, so a connection must carry one.
    m_http = std::make_shared<const Client>(
        m_provider, connection.transport, connection.pacing, std::move(onRateLimit), connection.log,
        [](const HTTPResponse& response) { return OpenRouterHTTPError(response); },
        [name](const OpenRouterHTTPError& failure) { return std::make_exception_ptr(failure.error(name)); },
        [name](const QString& what) { return std::make_exception_ptr(OpenRouterError::invalidResponse(name, what)); },
        *connection.clock);
}

const OpenRouterAPI::Client& OpenRouterAPI::http() const
{
    return *m_http;
}

// Starts from a copy of m_headers, then lets the headers set here win over any of the same name.
// Without a token, an Authorization entry among the constructor's headers would stay as it was
// given.
HTTPRequest OpenRouterAPI::request(const QString& method, const QUrl& url, const std::optional<QByteArray>& body) const
{
    HTTPRequest request;
    request.method = method;
    request.url = url;
    request.headers = m_headers;
    setHeader(request.headers, QStringLiteral("Accept"), kJSON);
    if (m_token)
        setHeader(request.headers, QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *m_token);
    // The test is for presence, not length: an empty byte array that was passed in still counts as
    // a body and gets its Content-Type.
    if (body) {
        setHeader(request.headers, QStringLiteral("Content-Type"), kJSON);
        request.body = HTTPRequest::Body::fromData(*body);
    }
    request.timeout = kOpenRouterTimeout;
    return request;
}

QByteArray OpenRouterAPI::read(const QString& label, const QUrl& url) const
{
    // Tested before anything is sent and outside withRetries(), so an address that can't work
    // fails at once instead of being tried again.
    if (!url.isValid())
        throw OpenRouterError::invalidResponse(m_provider, QLatin1String(ModelListDocument::kBadAddress));
    const HTTPRequest get = request(QStringLiteral("GET"), url);
    // The lambda may run several times; it resends the one request built above and returns the
    // body of the attempt that succeeds.
    return m_http->withRetries(label, [&] { return m_http->send(get).body; });
}

QByteArray OpenRouterAPI::modelList(ModelList list) const
{
    QUrl url = WebAddress::appendingPath(m_baseURL, QStringLiteral("models"));
    // Only the transcription list narrows the request, ending in
    // "models?output_modalities=transcription"; the text list asks for the plain "models" address.
    if (list == ModelList::transcription)
        url = WebAddress::withQuery(url, {{QStringLiteral("output_modalities"), QStringLiteral("transcription")}});
    const QByteArray body = read(QStringLiteral("Reading %1's models").arg(m_provider), url);
    // The decoded models are dropped. The call is here for its exception, which keeps bytes that
    // don't read from being returned to the caller.
    OpenRouterModels::decode(body, list, m_provider, SpeechModelTable::empty(), {}, Route::openRouter);
    return body;
}

QByteArray OpenRouterAPI::zeroRetentionEndpoints() const
{
    const QByteArray body = read(QStringLiteral("Reading %1's endpoints that keep no data").arg(m_provider),
                                 WebAddress::appendingPath(m_baseURL, QStringLiteral("endpoints/zdr")));
    // Decoding is again only a check, as in modelList(), with its result dropped.
    OpenRouterZeroRetention::decode(body, m_provider);
    return body;
}

OpenRouterKeyStatus OpenRouterAPI::keyStatus() const
{
    const QByteArray body = read(QStringLiteral("Checking the %1 key").arg(m_provider),
                                 WebAddress::appendingPath(m_baseURL, QStringLiteral("key")));
    // Only the decoding is inside the try: failures of read() pass to the caller as they are,
    // while a status that doesn't read becomes an invalidResponse naming the provider.
    try {
        return OpenRouterKeyStatus::decode(body);
    } catch (const DecodingError& error) {
        //: Fills "Unexpected answer from %1: %2": %1 = why the key's status didn't read
        throw OpenRouterError::invalidResponse(
            m_provider,
            QCoreApplication::translate("OpenRouterAPI", "the key's status couldn't be read (%1)")
                .arg(error.localizedDescription()));
    }
}

QString OpenRouterAPI::exchange(const QString& code, const QString& verifier) const
{
    // S256 is PKCE's name for a challenge made with SHA-256, so it has to agree with the challenge
    // sent in the authorization address, and the verifier must come from that same proof key.
    const QJsonObject codes{{QStringLiteral("code"), code},
                            {QStringLiteral("code_verifier"), verifier},
                            {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}};
    const HTTPRequest post
        = request(QStringLiteral("POST"), WebAddress::appendingPath(m_baseURL, QStringLiteral("auth/keys")),
                  QJsonDocument(codes).toJson(QJsonDocument::Compact));
    // Declared outside the try so that the answer is examined after it; the "no key" error thrown
    // below then doesn't pass through throwExchangeFailure() and get wrapped a second time.
    HTTPResponse response;
    try {
        // Sent without withRetries(), unlike the other requests here, because a second attempt
        // could present a code that the first has already used up.
        response = m_http->send(post);
    } catch (...) {
        throwExchangeFailure();
    }
    // Broken JSON, an answer that isn't an object and a missing key all give an undefined value
    // here, without an exception, and toString() turns it into an empty string. A number under
    // "key" and a string of blanks are turned away by the same test below.
    const QJsonValue key = QJsonDocument::fromJson(response.body).object().value(QStringLiteral("key"));
    const QString trimmed = Trimming::trimmed(key.toString(), Trimming::isWhiteSpace);
    if (!key.isString() || trimmed.isEmpty()) {
        //: Fills "Connecting %1 didn't finish (%2)": the code exchange's answer held no key
        throw OpenRouterError::exchangeFailed(m_provider,
                                              QCoreApplication::translate("OpenRouterAPI", "the answer has no key"));
    }
    return trimmed;
}

// A code works only once: every failure of the exchange is final.
void OpenRouterAPI::throwExchangeFailure() const
{
    // The bare throw raises the exception being handled again so that the handlers can sort it by
    // type. This works only when called from inside a catch block, as exchange() does; with no
    // exception in flight, it would terminate the program.
    try {
        throw;
    } catch (const CancellationError&) {
        // Cancellation keeps its own type, so a flow the user stopped isn't reported as a failed
        // exchange. This handler has to stay ahead of the general one at the end.
        throw CancellationError();
    } catch (const OpenRouterHTTPError& failure) {
        // These two statuses become codeRejected; any other, say 500, becomes exchangeFailed with
        // "error 500: " and the server's message.
        if (failure.status() == 400 || failure.status() == 403)
            throw OpenRouterError::codeRejected(m_provider, failure.message());
        //: Fills "Connecting %1 didn't finish (%2)": %1 = the HTTP status, %2 = the server's message
        throw OpenRouterError::exchangeFailed(m_provider,
                                              QCoreApplication::translate("OpenRouterAPI", "error %1: %2")
                                                  .arg(QString::number(failure.status()), failure.message()));
    } catch (const OpenRouterError& error) {
        // An invalidResponse describes itself as "Unexpected answer from …: …", so only its bare
        // clause is taken, to fit inside the parentheses of the exchangeFailed sentence. Other
        // kinds contribute their full description.
        throw OpenRouterError::exchangeFailed(
            m_provider,
            error.kind() == OpenRouterError::Kind::invalidResponse ? error.text() : error.localizedDescription());
    } catch (const std::exception& error) {
        throw OpenRouterError::exchangeFailed(m_provider, descriptionOf(error));
    }
}

void OpenRouterAPI::chatCompletion(const QByteArray& body, double idleTimeout, const Receive& receive) const
{
    HTTPRequest post = request(QStringLiteral("POST"),
                               WebAddress::appendingPath(m_baseURL, QStringLiteral("chat/completions")), body);
    // Replaces the JSON type that request() put in Accept, since this answer arrives as an event
    // stream.
    setHeader(post.headers, QStringLiteral("Accept"), QStringLiteral("text/event-stream"));
    post.timeout = idleTimeout;
    // This outer try sees what is left after the retries. When credits can't cover the request,
    // the error is rebuilt with CreditLimit::request(true), keeping the provider's message, so
    // that its description can advise a shorter answer.
    try {
        m_http->withRetries(QStringLiteral("Writing the answer"), [&] {
            // Starts as false on each attempt and is set before receive() runs, so a connection
            // lost while the first line is being handled already counts as an interrupted answer.
            // A URLError before any line leaves unchanged, for withRetries() to judge.
            bool began = false;
            try {
                m_http->stream(post, [&](const QByteArray& line) {
                    began = true;
                    receive(line);
                });
            } catch (const URLError& error) {
                // An answer that has begun is never asked for again.
                if (began)
                    throw OpenRouterError::interrupted(m_provider, error.localizedDescription());
                throw;
            }
        });
    } catch (const OpenRouterError& error) {
        // The chat request sets a longest answer, which the user can lower.
        if (error.kind() == OpenRouterError::Kind::outOfCredits && error.limit() == CreditLimit::request(false))
            throw OpenRouterError::outOfCredits(m_provider, error.text(), CreditLimit::request(true));
        throw;
    }
}

QByteArray OpenRouterAPI::transcription(const QByteArray& body, double timeout) const
{
    HTTPRequest post = request(QStringLiteral("POST"),
                               WebAddress::appendingPath(m_baseURL, QStringLiteral("audio/transcriptions")), body);
    post.timeout = timeout;
    return m_http->withRetries(QStringLiteral("Transcribing"), [&] {
        // The translation happens inside the retried lambda, so withRetries() meets an
        // OpenRouterSliceRefusal and not the raw status. A 413 leaves as "413: " followed by the
        // server's message, while a 429 goes up unchanged.
        try {
            return m_http->send(post).body;
        } catch (const OpenRouterHTTPError& failure) {
            if (refusesTheSlice(failure.status()))
                throw OpenRouterSliceRefusal(QString::number(failure.status()) + QStringLiteral(": ")
                                             + failure.message());
            throw;
        } catch (const URLError& error) {
            // Of the network failures only a timeout says something about the slice; a lost
            // connection, for example, is passed on as it came.
            if (error.code() == URLError::timedOut)
                throw OpenRouterSliceRefusal(error.localizedDescription());
            throw;
        }
    });
}

} // namespace pm
