/*
 * Collects a streamed chat-completions answer from body pieces that may end in the middle of an
 * event. Each piece goes through the event parser, and handle adds the text, refusal, finish
 * reason and usage of every complete event to the members. Once the body has ended, finish takes
 * what the parser still held and decides whether the whole is an answer, a refusal or a broken
 * stream. An error object in the stream is given an HTTP status, and its effect depends on whether
 * any of the answer had arrived before it.
 */
#include "Analysis/ChatCompletionReader.h"

#include "Foundation/JSONRecord.h"
#include "Foundation/Trimming.h"
#include "Models/OpenRouterHTTPError.h"

#include <QCoreApplication>

namespace pm {

namespace {

// The fallback when neither the code nor the error type tells the status.
constexpr int kUnknownStatus = 502;
constexpr char kDone[] = "[DONE]";

struct Choice {
    std::optional<QString> content;
    std::optional<QString> refusal;
    std::optional<QString> finishReason;
};

struct Chunk {
    QList<Choice> choices;
    std::optional<ChatCompletionReader::Usage> usage;
};

// Throws DecodingError when a member the chunk reads is of another kind.
Chunk decodeChunk(const JSONRecord& fields)
{
    Chunk chunk;
    // A chunk without choices, such as one that carries only the usage, gives an empty list and is
    // not an error.
    chunk.choices = fields.eachRecord(QStringLiteral("choices"), [](const JSONRecord& choice) {
        Choice read{std::nullopt, std::nullopt, choice.string(QStringLiteral("finish_reason"))};
        if (const std::optional<JSONRecord> delta = choice.record(QStringLiteral("delta"))) {
            read.content = delta->string(QStringLiteral("content"));
            read.refusal = delta->string(QStringLiteral("refusal"));
        }
        return read;
    }).value_or(QList<Choice>());
    if (const std::optional<JSONRecord> usage = fields.record(QStringLiteral("usage"))) {
        chunk.usage = ChatCompletionReader::Usage{usage->integer(QStringLiteral("prompt_tokens")),
                                                  usage->integer(QStringLiteral("completion_tokens")),
                                                  usage->number(QStringLiteral("cost"))};
    }
    return chunk;
}

// A decimal integer with an optional sign, nothing around it.
std::optional<int> decimal(const QString& text)
{
    const qsizetype digitsFrom = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Refuses an empty text and a sign with no digits after it.
    if (text.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    // The characters are known to be digits by now, so this fails only on overflow: "429" gives
    // 429, "99999999999" gives none.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QString trimmed(const QString& text)
{
    return Trimming::trimmed(text, Trimming::isWhiteSpace);
}

} // namespace

ChatCompletionReader::ChatCompletionReader(QString provider)
    : m_provider(std::move(provider))
{
}

const QHash<QString, int>& ChatCompletionReader::errorTypeStatus()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("context_length_exceeded"), 400},
        {QStringLiteral("max_tokens_exceeded"), 400},
        {QStringLiteral("token_limit_exceeded"), 400},
        {QStringLiteral("string_too_long"), 400},
        {QStringLiteral("invalid_request"), 400},
        {QStringLiteral("invalid_prompt"), 400},
        {QStringLiteral("invalid_image"), 400},
        {QStringLiteral("image_too_large"), 400},
        {QStringLiteral("image_too_small"), 400},
        {QStringLiteral("unsupported_image_format"), 400},
        {QStringLiteral("image_download_failed"), 400},
        {QStringLiteral("authentication"), 401},
        {QStringLiteral("payment_required"), 402},
        {QStringLiteral("permission_denied"), 403},
        {QStringLiteral("content_policy_violation"), 403},
        {QStringLiteral("refusal"), 403},
        {QStringLiteral("not_found"), 404},
        {QStringLiteral("image_not_found"), 404},
        {QStringLiteral("precondition_failed"), 412},
        {QStringLiteral("payload_too_large"), 413},
        {QStringLiteral("unprocessable"), 422},
        {QStringLiteral("rate_limit_exceeded"), 429},
        {QStringLiteral("server"), 500},
        {QStringLiteral("unmapped"), 500},
        {QStringLiteral("provider_unavailable"), 502},
        {QStringLiteral("provider_overloaded"), 503},
        {QStringLiteral("timeout"), 504},
    };
    return table;
}

int ChatCompletionReader::status(const QJsonObject& error)
{
    const QJsonValue code = error.value(QStringLiteral("code"));
    // toInt gives 0 for a number that is not a whole int, so 429.5 fails the comparison and the
    // search goes on to the error type.
    if (code.isDouble() && code.toDouble() == double(code.toInt()))
        return code.toInt();
    if (code.isString()) {
        if (const std::optional<int> number = decimal(code.toString()))
            return *number;
    }
    // The metadata's type goes before a word in "code": with "server" here and "timeout" there,
    // the status is 500, not 504.
    const QJsonValue type = error.value(QStringLiteral("metadata")).toObject().value(QStringLiteral("error_type"));
    if (type.isString() && errorTypeStatus().contains(type.toString()))
        return errorTypeStatus().value(type.toString());
    if (code.isString() && errorTypeStatus().contains(code.toString()))
        return errorTypeStatus().value(code.toString());
    return kUnknownStatus;
}

// Before any text, refusal or finish reason, the raw HTTP failure is returned, which lets the
// client decide on sending the request again. After that a repeat would double the answer's
// beginning, so the failure is final: 401, 402 and 403 keep their own meaning, and any other
// status becomes an interruption.
std::exception_ptr ChatCompletionReader::streamError(const QJsonObject& error) const
{
    const OpenRouterHTTPError failure(status(error), error, std::nullopt);
    if (!hasBegun())
        return std::make_exception_ptr(failure);
    if (failure.status() == 401 || failure.status() == 402 || failure.status() == 403)
        return std::make_exception_ptr(failure.error(m_provider));
    return std::make_exception_ptr(OpenRouterError::interrupted(m_provider, failure.message()));
}

void ChatCompletionReader::handle(const QString& data)
{
    // The end marker is not JSON, so it has to be recognized before parsing, or it would be passed
    // over as unreadable.
    if (data == QLatin1String(kDone)) {
        m_isDone = true;
        return;
    }
    Chunk chunk;
    try {
        // What doesn't read is passed over unnamed: keys alone spare building paths.
        const JSONRecord object = JSONRecord::parse(data.toUtf8(), JSONRecord::Wording::keys);
        // An error is an object; anything else under the key is no error.
        if (const QJsonValue error = object.value(QStringLiteral("error")); error.isObject())
            std::rethrow_exception(streamError(error.toObject()));
        // The chunk is decoded whole before any member changes, so one that turns out malformed
        // adds nothing. The handler below catches only decoding failures; a stream error thrown
        // above leaves the method.
        chunk = decodeChunk(object);
    } catch (const DecodingError&) {
        return;
    }
    for (const Choice& choice : chunk.choices) {
        m_text += choice.content.value_or(QString());
        m_refusal += choice.refusal.value_or(QString());
        // A later chunk without a reason must not erase the one already received.
        if (choice.finishReason)
            m_finishReason = choice.finishReason;
    }
    // The latest usage replaces the earlier one; the counts are not added up.
    if (chunk.usage)
        m_usage = chunk.usage;
}

void ChatCompletionReader::read(QByteArrayView piece)
{
    for (const QString& data : m_events.read(piece)) {
        try {
            handle(data);
        } catch (const OpenRouterHTTPError&) {
            // The client sends the request again; that answer starts from nothing.
            *this = ChatCompletionReader(m_provider);
            throw;
        }
    }
}

ChatCompletionReader::Answer ChatCompletionReader::finish()
{
    for (const QString& data : m_events.finish()) {
        try {
            handle(data);
        } catch (const OpenRouterHTTPError& failure) {
            // Nothing can be sent again once the body has ended.
            throw failure.error(m_provider);
        }
    }
    // Comes before the other checks, so a filtered answer is refused even if part of its text had
    // arrived; that text is not returned.
    if (m_finishReason == QLatin1String("content_filter")) {
        const QString refusal = trimmed(m_refusal);
        throw OpenRouterError::refused(m_provider, refusal.isEmpty()
                                                       ? QCoreApplication::translate("ChatCompletionReader",
                                                                                     "a content filter stopped the answer")
                                                       : refusal);
    }
    if (m_finishReason == QLatin1String("error")) {
        throw OpenRouterError::interrupted(
            m_provider, QCoreApplication::translate("ChatCompletionReader", "the provider failed while writing it"));
    }
    // Either sign of an end is enough: a finish reason without the marker, or the marker without a
    // reason.
    if (!m_finishReason && !m_isDone) {
        throw OpenRouterError::interrupted(
            m_provider, QCoreApplication::translate("ChatCompletionReader", "the connection closed before the answer's end"));
    }
    // A refusal counts only when there is no text beyond white space; next to real text it is
    // ignored. With neither, the answer is returned empty.
    if (const QString refusal = trimmed(m_refusal); trimmed(m_text).isEmpty() && !refusal.isEmpty())
        throw OpenRouterError::refused(m_provider, refusal);
    return {m_text, m_finishReason, m_usage};
}

} // namespace pm
