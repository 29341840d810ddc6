/*
 * Answers a text request through a chat-completions endpoint, with a dialect that holds what
 * differs between providers. generate checks the prompt's length, builds the body, streams the
 * response into a ChatCompletionReader and turns the finished answer into a TextResult. The token
 * estimate made at the start also serves the answer's limit and the suggestion of another model
 * when a refusal concerns data retention.
 */
#include "Analysis/ChatCompletionsEngine.h"

#include "Analysis/ChatCompletionReader.h"
#include "Analysis/LargerModel.h"
#include "Analysis/PromptTooLong.h"
#include "Core/AppInfo.h"
#include "Foundation/JSONWriter.h"
#include "Foundation/Trimming.h"
#include "Models/OpenRouterAPI.h"
#include "Models/OpenRouterError.h"
#include "Models/ZeroRetentionRefusal.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <iterator>

namespace pm {

namespace {

// An answer whose finish reason came is whole, even when the connection then broke.
bool isWhole(const std::optional<QString>& finishReason)
{
    // "length" belongs here too: the text stops at a limit, but nothing more would have come.
    return finishReason == QLatin1String("stop") || finishReason == QLatin1String("length");
}

QJsonObject message(const QString& role, const QString& content)
{
    return {{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}

} // namespace

// None for the routes that this engine has no dialect for, so a caller must check before building
// one.
std::optional<ChatCompletionsEngine::Dialect> ChatCompletionsEngine::Dialect::of(Route route)
{
    switch (route) {
    case Route::openRouter:
        return Dialect{QStringLiteral("OpenRouter"), OpenRouterAPI::attribution(), EffortParameter::reasoning, false};
    case Route::account:
        return Dialect{QLatin1String(AppInfo::kName), OpenRouterAPI::attribution(), EffortParameter::reasoning, false};
    case Route::gemini:
        return Dialect{QStringLiteral("Gemini"), {}, EffortParameter::reasoningEffort, true};
    case Route::anthropic:
    case Route::claudeCode:
        break;
    }
    return std::nullopt;
}

ChatCompletionsEngine::ChatCompletionsEngine(EngineConnection connection, Dialect dialect)
    : m_connection(std::move(connection)), m_dialect(std::move(dialect))
{
}

QByteArray ChatCompletionsEngine::body(const TextRequest& request, std::optional<qint64> maxTokens,
                                       EffortParameter effortParameter, bool asksForUsage)
{
    QJsonObject object{
        {QStringLiteral("model"), request.model},
        {QStringLiteral("stream"), true},
        {QStringLiteral("messages"),
         QJsonArray{message(QStringLiteral("system"), request.system),
                    message(QStringLiteral("user"), request.userText())}},
    };
    // Without a known limit the key is left out, and the provider's own maximum applies.
    if (maxTokens)
        object.insert(QStringLiteral("max_tokens"), *maxTokens);
    if (asksForUsage)
        object.insert(QStringLiteral("stream_options"), QJsonObject{{QStringLiteral("include_usage"), true}});
    if (request.effort) {
        const QString effort = rawValue(*request.effort);
        // The same effort word goes into a nested object in one dialect and into a flat key in the
        // other.
        if (effortParameter == EffortParameter::reasoning)
            object.insert(QStringLiteral("reasoning"), QJsonObject{{QStringLiteral("effort"), effort}});
        else
            object.insert(QStringLiteral("reasoning_effort"), effort);
    }
    return JSONWriter::write(object);
}

// Never returns: each path throws. Without the model's info the refusal can carry only the
// requested id and no suggestion; otherwise a larger model is looked for among the alternatives
// marked as zero retention, since any other would be refused the same way.
void ChatCompletionsEngine::refuseForZeroRetention(const TextRequest& request, qint64 estimate) const
{
    const std::optional<ModelInfo>& info = m_connection.info;
    if (!info)
        throw ZeroRetentionRefusal(request.model, Capability::prompts, std::nullopt);
    QList<ModelInfo> keepingNoData;
    std::copy_if(m_connection.alternatives.begin(), m_connection.alternatives.end(), std::back_inserter(keepingNoData),
                 [](const ModelInfo& model) { return model.zeroRetention; });
    throw ZeroRetentionRefusal(info->name, Capability::prompts,
                               LargerModel::suggestion(PromptTooLong::needed(request, estimate), *info, keepingNoData));
}

TextResult ChatCompletionsEngine::generate(const TextRequest& request)
{
    const qint64 estimate = request.estimatedTokens();
    // Throws when the prompt is too long, before anything is sent.
    PromptTooLong::check(request, estimate, m_connection.info, m_connection.alternatives);
    const std::optional<TextRequest::Limit> limit = request.answerLimit(m_connection.info, estimate);
    const QByteArray sent = body(request, limit ? std::optional(limit->tokens) : std::nullopt, m_dialect.effortParameter,
                                 m_dialect.asksForUsage);
    const OpenRouterAPI client(m_connection, m_dialect.provider, m_dialect.headers);

    const QDateTime start = m_connection.clock->now();
    // Declared outside the try block because its finish reason decides below whether a broken
    // connection matters. If the client sends the request again, the same reader is used, having
    // emptied itself on the failure.
    ChatCompletionReader reader(m_dialect.provider);
    ChatCompletionReader::Answer answer;
    try {
        client.chatCompletion(sent, m_connection.idleTimeout, [&reader](const QByteArray& piece) { reader.read(piece); });
    } catch (const OpenRouterError& error) {
        if (error.kind() == OpenRouterError::Kind::zeroRetention)
            refuseForZeroRetention(request, estimate);
        // A connection that broke after "stop" or "length" lost at most what follows the text,
        // such as the usage, so the answer is kept. Every other failure goes to the caller.
        if (error.kind() != OpenRouterError::Kind::interrupted || !isWhole(reader.finishReason()))
            throw;
    }
    try {
        // Can fail although the transfer succeeded, since the last event may be handled only here
        // and may hold an error; hence the same retention check again.
        answer = reader.finish();
    } catch (const OpenRouterError& error) {
        if (error.kind() == OpenRouterError::Kind::zeroRetention)
            refuseForZeroRetention(request, estimate);
        throw;
    }

    TextResult result;
    result.text = Trimming::trimmed(answer.text, Trimming::isWhiteSpace);
    // Milliseconds to seconds: 2500 becomes 2.5. The span includes whatever time the client spent
    // on repeated requests.
    result.duration = double(start.msecsTo(m_connection.clock->now())) / 1000.0;
    // Without usage the counts and the cost stay unset, so they are not mistaken for zero.
    if (answer.usage) {
        result.inputTokens = answer.usage->promptTokens;
        result.outputTokens = answer.usage->completionTokens;
        result.cost = answer.usage->cost;
    }
    // The provider says only that a limit was met, not which. If this request set one, its kind
    // names the cause; if none was sent, the model's own maximum is what remains.
    if (answer.finishReason == QLatin1String("length"))
        result.cutShortBy = limit ? limit->kind : AnswerLimit::model;
    return result;
}

} // namespace pm
