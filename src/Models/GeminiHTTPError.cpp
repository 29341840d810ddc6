/*
 * Parses an error answer's body once into its "error" object and draws the message, the wait and
 * the key refusal from it. Each step copes with having no such object: the message and the wait
 * fall back to the response itself, and the refusal can still follow from the status.
 */
#include "Models/GeminiHTTPError.h"

#include "Foundation/NumberParsing.h"
#include "Models/GoogleKeyRejection.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace pm {

namespace {

std::optional<QJsonObject> errorObject(const QByteArray& body)
{
    // No parse check is needed: bytes that aren't JSON, or a top-level array, give an empty
    // object(), so "error" is undefined and the result is none.
    const QJsonValue error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error"));
    return error.isObject() ? std::optional<QJsonObject>(error.toObject()) : std::nullopt;
}

QString messageOf(const std::optional<QJsonObject>& error, const HTTPResponse& response)
{
    if (error) {
        const QJsonValue message = error->value(QStringLiteral("message"));
        if (message.isString())
            return message.toString();
    }
    return HTTPFailure::plainMessage(response);
}

// "retryDelay" of the first detail that holds one as a string ("5.5s"), else Retry-After.
std::optional<double> retryAfterOf(const std::optional<QJsonObject>& error, const HTTPResponse& response)
{
    for (const QJsonObject& detail : error ? GoogleKeyRejection::details(*error) : QList<QJsonObject>()) {
        const QJsonValue delay = detail.value(QStringLiteral("retryDelay"));
        if (!delay.isString())
            continue;
        QString seconds = delay.toString();
        seconds.remove(QLatin1Char('s'));
        // A delay of "5.5s" loses its "s" and gives 5.5. One that doesn't parse ends the search,
        // so later details aren't tried.
        if (const std::optional<double> value = NumberParsing::parseDouble(seconds))
            return value;
        break;
    }
    return response.retryAfter();
}

} // namespace

GeminiHTTPError::GeminiHTTPError(const HTTPResponse& response)
    : m_status(response.status)
{
    const std::optional<QJsonObject> error = errorObject(response.body);
    setMessage(messageOf(error, response));
    m_retryAfter = retryAfterOf(error, response);
    m_isInvalidKey = GoogleKeyRejection::matches(m_status, error);
}

QString GeminiHTTPError::localizedDescription() const
{
    return QString::number(m_status) + QLatin1Char(' ') + message();
}

} // namespace pm
