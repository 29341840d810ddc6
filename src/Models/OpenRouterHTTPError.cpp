/*
 * Turns a failed answer into a status, a readable message and the limit facts, then classifies the
 * failure from them. The constructor that takes a response looks for an error object and hands it
 * to the constructor that takes one; without it, the plain HTTP message is used. messageOf builds
 * the text from the error's message, its reasons and the upstream provider's words.
 * permittedRegions and isZeroRetentionRefusal search that finished text, so a change to its
 * wording or composition can change which OpenRouterError error() returns.
 */
#include "Models/OpenRouterHTTPError.h"

#include "Foundation/Graphemes.h"
#include "Foundation/JSONStringList.h"
#include "Foundation/Trimming.h"
#include "Models/GoogleKeyRejection.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace pm {

namespace {

constexpr qsizetype kLongestProviderMessage = 300; // characters
constexpr char kHostnames[] = "OpenRouter hostnames:";
constexpr char kInFlightBudget[] = "openrouter_in_flight_budget";

// The error object of a body that is {"error": {...}} or [{"error": {...}}, ...].
std::optional<QJsonObject> errorObjectIn(const QByteArray& body)
{
    // A body that isn't JSON gives a null document, whose array is empty, so the envelope stays
    // null and the result is none.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    QJsonValue envelope;
    if (document.isObject())
        envelope = document.object();
    else if (!document.array().isEmpty())
        envelope = document.array().first();
    const QJsonValue error = envelope.toObject().value(QStringLiteral("error"));
    if (!envelope.isObject() || !error.isObject())
        return std::nullopt;
    return error.toObject();
}

std::optional<QJsonObject> objectIn(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isObject() ? std::optional<QJsonObject>(value.toObject()) : std::nullopt;
}

std::optional<QString> stringIn(const std::optional<QJsonObject>& object, const QString& key)
{
    const QJsonValue value = object ? object->value(key) : QJsonValue();
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The upstream provider's own error, searched through "error", "message" or "detail", and
// "innerError" or "innererror".
std::optional<QString> upstreamMessage(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // A nested error wins over the message beside it, but only when text is found in it: with
    // {"error": 5, "message": "Busy"} the search goes on to "Busy".
    if (object.contains(QStringLiteral("error"))) {
        if (const std::optional<QString> found = upstreamMessage(object.value(QStringLiteral("error"))))
            return found;
    }
    std::optional<QString> top = stringIn(object, QStringLiteral("message"));
    if (!top)
        top = stringIn(object, QStringLiteral("detail"));
    const QString innerKey
        = object.contains(QStringLiteral("innerError")) ? QStringLiteral("innerError") : QStringLiteral("innererror");
    if (!object.contains(innerKey))
        return top;
    const std::optional<QString> inner = upstreamMessage(object.value(innerKey));
    if (!top || !inner)
        return top ? top : inner;
    // An inner text that the outer one already holds isn't repeated: "Request failed" with "Quota
    // used up" gives "Request failed Quota used up", while "Failed: quota used up" stays as it is.
    return top->contains(*inner, Qt::CaseInsensitive) ? *top : *top + QLatin1Char(' ') + *inner;
}

// The text of "raw": JSON in a string is searched, other strings are the text themselves.
QString rawText(const QJsonValue& raw)
{
    if (!raw.isString())
        return upstreamMessage(raw).value_or(QString());
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(raw.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return raw.toString();
    const QJsonValue decoded = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    // Valid JSON without a recognised message, an array for one, is shown as the text it came in.
    return upstreamMessage(decoded).value_or(raw.toString());
}

// One line: the pieces between line breaks, empty ones dropped, joined by one space.
QString oneLine(const QString& text)
{
    // Blank lines leave no gap: "a", two line feeds and "b" give "a b". Spaces inside a piece are
    // kept; only the ends of the result are trimmed.
    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        if (!Trimming::isLineBreak(c)) {
            piece += c;
            continue;
        }
        if (!piece.isEmpty())
            pieces.append(piece);
        piece.clear();
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return Trimming::trimmed(pieces.join(QLatin1Char(' ')), Trimming::isWhiteSpace);
}

QStringList hostPieces(const QString& text)
{
    QStringList pieces;
    QString piece;
    // The added space ends the last piece, which would otherwise never be appended.
    for (const QChar c : text + QLatin1Char(' ')) {
        if (!c.isSpace() && c != QLatin1Char(',')) {
            piece += c;
            continue;
        }
        if (!piece.isEmpty())
            pieces.append(piece);
        piece.clear();
    }
    return pieces;
}

} // namespace

OpenRouterHTTPError::OpenRouterHTTPError(const HTTPResponse& response)
{
    const std::optional<QJsonObject> error = errorObjectIn(response.body);
    if (error) {
        *this = OpenRouterHTTPError(response.status, *error, response.retryAfter());
        return;
    }
    m_status = response.status;
    setMessage(HTTPFailure::plainMessage(response));
    m_retryAfter = response.retryAfter();
}

// A rejected Google key is stored as 401 whatever status it came with, so error() reports it as a
// rejected key.
OpenRouterHTTPError::OpenRouterHTTPError(int status, const QJsonObject& error, std::optional<double> retryAfter)
    : m_status(GoogleKeyRejection::matches(status, error) ? 401 : status)
    , m_retryAfter(retryAfter)
{
    setMessage(messageOf(error));
    const std::optional<QJsonObject> metadata = objectIn(error, QStringLiteral("metadata"));
    m_limitSource = stringIn(metadata, QStringLiteral("limit_source"));
    m_reason = stringIn(metadata, QStringLiteral("reason"));
}

QString OpenRouterHTTPError::messageOf(const QJsonObject& error)
{
    const QString base = stringIn(error, QStringLiteral("message")).value_or(HTTPFailure::noMessage());
    const std::optional<QJsonObject> metadata = objectIn(error, QStringLiteral("metadata"));
    QStringList reasons = JSONStringList::from(metadata ? metadata->value(QStringLiteral("reasons")) : QJsonValue())
                              .value_or(QStringList());
    // Upstream text that repeats the base message is left out. "Provider returned error" with
    // "Acme: Overloaded" becomes "Provider returned error (Acme: Overloaded)".
    if (const std::optional<QString> upstream = providerMessage(metadata);
        upstream && !base.contains(*upstream, Qt::CaseInsensitive))
        reasons.append(*upstream);
    if (reasons.isEmpty())
        return base;
    return base + QStringLiteral(" (") + reasons.join(QStringLiteral(", ")) + QLatin1Char(')');
}

std::optional<QString> OpenRouterHTTPError::providerMessage(const std::optional<QJsonObject>& metadata)
{
    if (!metadata || !metadata->contains(QStringLiteral("raw")))
        return std::nullopt;
    QString text = oneLine(rawText(metadata->value(QStringLiteral("raw"))));
    // Text that starts with "<" is taken for markup, such as an HTML error page, and dropped.
    if (text.isEmpty() || text.startsWith(QLatin1Char('<')))
        return std::nullopt;
    // Cutting by grapheme keeps a combined character whole; a text of 301 becomes 300 and an
    // ellipsis.
    if (Graphemes::count(text) > kLongestProviderMessage)
        text = Graphemes::prefix(text, kLongestProviderMessage).toString() + QChar(0x2026);
    const std::optional<QString> provider = stringIn(metadata, QStringLiteral("provider_name"));
    if (provider && !provider->isEmpty())
        return *provider + QStringLiteral(": ") + text;
    return text;
}

bool OpenRouterHTTPError::isTransient() const
{
    // A 402 is worth repeating only when the in-flight budget caused it; the other limits it may
    // name don't count as transient.
    return isTransientStatus(m_status) || (m_status == 402 && m_limitSource == QLatin1String(kInFlightBudget));
}

// The limit source is checked before the reason, and anything unknown or absent counts as the
// balance.
CreditLimit OpenRouterHTTPError::creditLimit() const
{
    if (m_limitSource == QLatin1String("openrouter_key_limit"))
        return CreditLimit::key();
    if (m_limitSource == QLatin1String(kInFlightBudget))
        return CreditLimit::inFlight();
    if (m_reason == QLatin1String("weight_exceeds_budget"))
        return CreditLimit::request(false);
    return CreditLimit::balance();
}

std::optional<QList<OpenRouterAPI::Region>> OpenRouterHTTPError::permittedRegions() const
{
    const qsizetype found = message().indexOf(QLatin1String(kHostnames));
    if (m_status != 403 || found < 0)
        return std::nullopt;
    // sizeof counts the closing null, so one is taken off to start right after the colon.
    QString hosts = message().mid(found + qsizetype(sizeof kHostnames) - 1);
    // Dots inside a host name have no space after them, so ". " marks the end of the list; a full
    // stop at the very end of the message is chopped from its piece below.
    if (const qsizetype end = hosts.indexOf(QStringLiteral(". ")); end >= 0)
        hosts.truncate(end);
    QList<OpenRouterAPI::Region> regions;
    for (QString piece : hostPieces(hosts)) {
        while (piece.endsWith(QLatin1Char('.')))
            piece.chop(1);
        const std::optional<OpenRouterAPI::Region> region = OpenRouterAPI::regionFromHost(piece);
        if (region && !regions.contains(*region))
            regions.append(*region);
    }
    // Empty when the marker is there but no host is known; error() still reports the wrong region
    // then.
    return regions;
}

bool OpenRouterHTTPError::isZeroRetentionRefusal() const
{
    return m_status == 404 && message().contains(QLatin1String("zero data retention"), Qt::CaseInsensitive);
}

OpenRouterError OpenRouterHTTPError::error(const QString& provider) const
{
    switch (m_status) {
    case 401:
        return OpenRouterError::keyRejected(provider);
    case 402:
        return OpenRouterError::outOfCredits(provider, message(), creditLimit());
    case 403:
        if (const std::optional<QList<OpenRouterAPI::Region>> permitted = permittedRegions())
            return OpenRouterError::wrongRegion(provider, *permitted, message());
        return OpenRouterError::refused(provider, message());
    default:
        // Any status without a case of its own lands here, 404 included, so zero retention is
        // tested before the general API error.
        if (isZeroRetentionRefusal())
            return OpenRouterError::zeroRetention(provider, message());
        return OpenRouterError::api(provider, m_status, message());
    }
}

QString OpenRouterHTTPError::localizedDescription() const
{
    return QString::number(m_status) + QLatin1Char(' ') + message();
}

} // namespace pm
