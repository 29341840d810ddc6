/*
 * Reads Anthropic's failure from an HTTP response or from an error event in a stream, and maps it
 * to the AnthropicError the user sees. An event names a type where a response has a status, so a
 * table turns the name into a status and error() treats both sources alike.
 */
#include "Models/AnthropicHTTPError.h"

#include <QJsonDocument>
#include <utility>

namespace pm {

namespace {

constexpr int kUnknownType = 500;

// A type that is missing, not a string or not in the table counts as 500, like api_error.
int statusOfType(const QJsonValue& type)
{
    static const std::pair<const char*, int> kTypes[] = {
        {"invalid_request_error", 400}, {"authentication_error", 401},
        {"billing_error", 402},         {"permission_error", 403},
        {"not_found_error", 404},       {"request_too_large", 413},
        {"rate_limit_error", 429},      {"api_error", 500},
        {"timeout_error", 504},         {"overloaded_error", 529},
    };
    for (const auto& [name, status] : kTypes) {
        if (type == QJsonValue(QLatin1String(name)))
            return status;
    }
    return kUnknownType;
}

QString messageIn(const QJsonObject& error)
{
    const QJsonValue message = error.value(QStringLiteral("message"));
    return message.isString() ? message.toString() : HTTPFailure::noMessage();
}

} // namespace

AnthropicHTTPError::AnthropicHTTPError(int status, QString message, std::optional<double> retryAfter)
    : m_status(status)
    , m_retryAfter(retryAfter)
{
    setMessage(message);
}

AnthropicHTTPError::AnthropicHTTPError(const HTTPResponse& response)
    : m_status(response.status)
    , m_retryAfter(response.retryAfter())
{
    // A body that isn't JSON parses to an empty object, so the error value is undefined and
    // plainMessage() is used.
    const QJsonValue error = QJsonDocument::fromJson(response.body).object().value(QStringLiteral("error"));
    setMessage(error.isObject() ? messageIn(error.toObject()) : HTTPFailure::plainMessage(response));
}

AnthropicHTTPError AnthropicHTTPError::fromEvent(const QJsonObject& error)
{
    return AnthropicHTTPError(statusOfType(error.value(QStringLiteral("type"))), messageIn(error), std::nullopt);
}

AnthropicError AnthropicHTTPError::error() const
{
    // A 400 has many causes, so the message text decides: one containing "credit balance", in any
    // letter case, means out of credits, and the others stay api errors with status 400.
    if (m_status == 400 && message().contains(QLatin1String("credit balance"), Qt::CaseInsensitive))
        return AnthropicError::outOfCredits(message());
    if (m_status == 401)
        return AnthropicError::keyRejected();
    if (m_status == 402)
        return AnthropicError::outOfCredits(message());
    return AnthropicError::api(m_status, message());
}

QString AnthropicHTTPError::localizedDescription() const
{
    return error().localizedDescription();
}

} // namespace pm
