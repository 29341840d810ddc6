/*
 * Builds the JSON objects of a streamed Anthropic answer and frames them as server-sent events.
 * The small builders each make one object, event turns an object into bytes, stream joins several,
 * and answer puts a whole one-block reply in the order the protocol expects. A failed request is
 * built apart from these, as a plain HTTP response whose body reuses the error event's object.
 */
#include "Analysis/AnthropicEventScript.h"

#include "Foundation/JSONWriter.h"

#include <QJsonArray>
#include <QJsonValue>

namespace pm::AnthropicEventScript {

namespace {

const QString kType = QStringLiteral("type");
const QString kIndex = QStringLiteral("index");

} // namespace

// The input count leaves out what came from the cache: with 400 and 12, the prompt took 412 tokens
// in total, and a reader has to add the two.
QJsonObject start(const QString& model, qint64 input, qint64 cacheRead)
{
    const QJsonObject usage{
        {QStringLiteral("input_tokens"), input},
        {QStringLiteral("cache_creation_input_tokens"), 0},
        {QStringLiteral("cache_read_input_tokens"), cacheRead},
        {QStringLiteral("output_tokens"), 1},
    };
    const QJsonObject message{
        {QStringLiteral("id"), QStringLiteral("msg_self_test")},
        {kType, QStringLiteral("message")},
        {QStringLiteral("role"), QStringLiteral("assistant")},
        {QStringLiteral("model"), model},
        {QStringLiteral("content"), QJsonArray()},
        {QStringLiteral("stop_reason"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("usage"), usage},
    };
    return {{kType, QStringLiteral("message_start")}, {QStringLiteral("message"), message}};
}

// Takes no parameters, so one object is built on first use and shared by reference; callers that
// need a variant must copy it.
const QJsonObject& blockStart()
{
    static const QJsonObject object{
        {kType, QStringLiteral("content_block_start")},
        {kIndex, 0},
        {QStringLiteral("content_block"), QJsonObject{{kType, QStringLiteral("text")}, {QStringLiteral("text"), QString()}}},
    };
    return object;
}

const QJsonObject& ping()
{
    static const QJsonObject object{{kType, QStringLiteral("ping")}};
    return object;
}

QJsonObject text(const QString& piece)
{
    return {
        {kType, QStringLiteral("content_block_delta")},
        {kIndex, 0},
        {QStringLiteral("delta"), QJsonObject{{kType, QStringLiteral("text_delta")}, {QStringLiteral("text"), piece}}},
    };
}

QJsonObject blockStop()
{
    return {{kType, QStringLiteral("content_block_stop")}, {kIndex, 0}};
}

// The output count is the total for the answer, not an addition to the 1 that start reports.
// Missing details are sent as an explicit null, so the key is present either way.
QJsonObject stop(const QString& reason, qint64 output, const std::optional<QJsonObject>& details)
{
    const QJsonObject delta{
        {QStringLiteral("stop_reason"), reason},
        {QStringLiteral("stop_sequence"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("stop_details"), details ? QJsonValue(*details) : QJsonValue(QJsonValue::Null)},
    };
    return {
        {kType, QStringLiteral("message_delta")},
        {QStringLiteral("delta"), delta},
        {QStringLiteral("usage"), QJsonObject{{QStringLiteral("output_tokens"), output}}},
    };
}

const QJsonObject& messageStop()
{
    static const QJsonObject object{{kType, QStringLiteral("message_stop")}};
    return object;
}

QJsonObject errorEvent(const QString& type, const QString& message)
{
    return {
        {kType, QStringLiteral("error")},
        {QStringLiteral("error"), QJsonObject{{kType, type}, {QStringLiteral("message"), message}}},
    };
}

QByteArray event(const QJsonObject& object)
{
    // The event's name is taken from the object itself, so the two cannot disagree; an object
    // without a string type gets an empty name.
    const QJsonValue type = object.value(kType);
    // The data must fit on one line, which compact JSON does because line breaks inside strings
    // are escaped. The empty line at the end is what completes the event for a parser.
    return "event: " + (type.isString() ? type.toString().toUtf8() : QByteArray()) + "\ndata: "
        + JSONWriter::write(object) + "\n\n";
}

QByteArray stream(const QList<QJsonObject>& events)
{
    QByteArray bytes;
    for (const QJsonObject& one : events)
        bytes += event(one);
    return bytes;
}

// Each piece becomes its own text event, so a caller decides where the text is cut: two pieces
// give eight events, and an empty list still gives the six around them, an answer with no text.
QByteArray answer(const QStringList& pieces, const QString& stopReason, const QString& model)
{
    QList<QJsonObject> events{start(model, 400, 12), blockStart(), ping()};
    for (const QString& piece : pieces)
        events.append(text(piece));
    events += {blockStop(), stop(stopReason, 9), messageStop()};
    return stream(events);
}

HTTPResponse anthropicError(int status, const QString& type, const QString& message,
                            const std::optional<QString>& retryAfter)
{
    HTTPResponse response;
    response.status = status;
    response.headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
    // The value goes in unchecked, so a script can also send a wait that is not a number.
    if (retryAfter)
        response.headers.insert(QStringLiteral("retry-after"), *retryAfter);
    // The answer's body is the error event's object with the request's id.
    QJsonObject body = errorEvent(type, message);
    body.insert(QStringLiteral("request_id"), QStringLiteral("req_self_test"));
    response.body = JSONWriter::write(body);
    return response;
}

} // namespace pm::AnthropicEventScript
