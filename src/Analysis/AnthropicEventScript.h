#pragma once
// What Anthropic's Messages API sends back, built for scripted transports: the events of a
// streamed answer, their server-sent-event framing with keys sorted, a whole one-block answer
// and the JSON answer of a failed request; the engine must read these as it reads Anthropic's.
// Stateless; any thread.

#include "Network/HTTPResponse.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm::AnthropicEventScript {

// "message_start" for the model: "msg_self_test", no stop reason, one output token so far.
QJsonObject start(const QString& model, qint64 input, qint64 cacheRead);
// An empty text block at index 0.
const QJsonObject& blockStart();
const QJsonObject& ping();
// A text delta at index 0.
QJsonObject text(const QString& piece);
QJsonObject blockStop();
// "message_delta" with the stop reason and its details (null without).
QJsonObject stop(const QString& reason, qint64 output, const std::optional<QJsonObject>& details = std::nullopt);
const QJsonObject& messageStop();
QJsonObject errorEvent(const QString& type, const QString& message);

// "event: <type>", "data: <the object, compact, keys sorted>" and an empty line.
QByteArray event(const QJsonObject& object);
QByteArray stream(const QList<QJsonObject>& events);
// One text block answered whole: 400 input tokens, 12 read from the cache, 9 output tokens.
QByteArray answer(const QStringList& pieces, const QString& stopReason, const QString& model);

// A failed request as Anthropic answers it: {"type": "error", "error": {…}, "request_id": …}
// with a JSON content type and, when given, "retry-after" as it is.
HTTPResponse anthropicError(int status, const QString& type, const QString& message,
                            const std::optional<QString>& retryAfter = std::nullopt);

} // namespace pm::AnthropicEventScript
