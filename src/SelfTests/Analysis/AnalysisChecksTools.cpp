/*
 * Builds the scripted side of the chat checks and turns exceptions into values they can compare.
 * An answer is made in three steps: chunk() writes one event's JSON, stream() frames the events as
 * server-sent events, and pieces() cuts the bytes as a network might. The engine made here takes
 * its key and pacing from the same class, so checks can compare a sent request with them.
 */
#include "SelfTests/Analysis/AnalysisChecks.h"

#include "Foundation/JSONWriter.h"
#include "Models/OpenRouterAPI.h"
#include "Network/HTTPRequest.h"
#include "Network/HTTPTransport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <stdexcept>

namespace pm {

namespace {

// Used both as the sonnet model's id and as the model named in each chunk, so the two agree.
const QString kChunkModel = QStringLiteral("anthropic/claude-sonnet-5.5");

} // namespace

const QString& AnalysisChecks::chatKey()
{
    static const QString key = QStringLiteral("xq-pz-mock-key-for-chats");
    return key;
}

HTTPPacing AnalysisChecks::pacing()
{
    // The values go by position, so a change to the order of HTTPPacing's members has to be
    // followed here.
    return {3, 0.01, 0.01, 0.01, 5};
}

const ModelInfo& AnalysisChecks::sonnet()
{
    static const ModelInfo model = [] {
        ModelInfo info;
        info.route = Route::openRouter;
        info.id = kChunkModel;
        info.name = QStringLiteral("Claude Sonnet 5.5");
        info.provider = QStringLiteral("Anthropic");
        info.contextLength = 1'000'000;
        info.price = {std::nullopt, 2.0, 10.0, std::nullopt, QStringLiteral("USD")};
        info.reasoning = ModelInfo::Reasoning{{Effort::low, Effort::medium, Effort::high, Effort::xhigh, Effort::max},
                                              Effort::high, true};
        info.maxOutputTokens = 128'000;
        info.zeroRetention = false;
        return info;
    }();
    return model;
}

// The cost is deliberately not what the list price gives: 412 tokens at $2 and 9 at $10 per
// million come to about $0.0009. A log line with $0.0012 therefore shows the reported cost, not a
// computed one.
const QJsonObject& AnalysisChecks::usage()
{
    static const QJsonObject object{
        {QStringLiteral("prompt_tokens"), 412},
        {QStringLiteral("completion_tokens"), 9},
        {QStringLiteral("total_tokens"), 421},
        {QStringLiteral("cost"), 0.00123},
        {QStringLiteral("completion_tokens_details"), QJsonObject{{QStringLiteral("reasoning_tokens"), 0}}},
    };
    return object;
}

ChatCompletionsEngine AnalysisChecks::chatEngine(std::shared_ptr<HTTPTransport> transport, std::optional<ModelInfo> info,
                                                 QList<ModelInfo> alternatives)
{
    const ChatCompletionsEngine::Dialect dialect{QStringLiteral("OpenRouter"), OpenRouterAPI::attribution(),
                                                 ChatCompletionsEngine::EffortParameter::reasoning, false};
    return ChatCompletionsEngine({.baseURL = OpenRouterAPI::address(),
                                  .token = chatKey(),
                                  .info = std::move(info),
                                  .alternatives = std::move(alternatives),
                                  .transport = std::move(transport),
                                  .pacing = pacing(),
                                  .log = [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {}},
                                 dialect);
}

QString AnalysisChecks::chunk(const QString& content, const std::optional<QString>& finish,
                              const std::optional<QString>& refusal, const std::optional<QJsonObject>& usage)
{
    // The content is present even when empty: chunk({}, "stop") sends an empty text, not a missing
    // member.
    QJsonObject delta{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), content}};
    if (refusal)
        delta.insert(QStringLiteral("refusal"), *refusal);
    // Until a finish reason is given the member is there as null, not left out.
    const QJsonObject choice{
        {QStringLiteral("index"), 0},
        {QStringLiteral("delta"), delta},
        {QStringLiteral("finish_reason"), finish ? QJsonValue(*finish) : QJsonValue(QJsonValue::Null)},
    };
    QJsonObject chunk{
        {QStringLiteral("id"), QStringLiteral("gen-self-test")},
        {QStringLiteral("object"), QStringLiteral("chat.completion.chunk")},
        {QStringLiteral("model"), kChunkModel},
        {QStringLiteral("choices"), QJsonArray{choice}},
    };
    if (usage)
        chunk.insert(QStringLiteral("usage"), *usage);
    JSONWriter::Options options;
    // Turns the model's "/" into "\/", one byte more in each chunk. Changing this moves every
    // later cut that pieces() makes.
    options.escapeSlashes = true;
    return QString::fromUtf8(JSONWriter::write(chunk, options));
}

QByteArray AnalysisChecks::stream(const QStringList& events)
{
    // A line that starts with a colon is a comment in server-sent events, so a reader has to skip
    // it.
    QString text = QStringLiteral(": OPENROUTER PROCESSING\n\n");
    for (const QString& event : events)
        text += QStringLiteral("data: ") + event + QStringLiteral("\n\n");
    // Encoded only at the end; a letter such as "é" becomes two bytes, which a cut may separate.
    return text.toUtf8();
}

QList<QByteArray> AnalysisChecks::pieces(const QByteArray& bytes, qsizetype size)
{
    // With a size of 0 the loop below would never move on.
    if (size < 1)
        throw std::invalid_argument("pieces need a positive size");
    QList<QByteArray> slices;
    for (qsizetype start = 0; start < bytes.size(); start += size)
        slices.append(bytes.mid(start, size));
    return slices;
}

std::optional<QJsonObject> AnalysisChecks::json(const HTTPRequest& request)
{
    // Only a body held in memory is parsed; one of another kind counts as no JSON.
    if (!request.body || request.body->kind != HTTPRequest::Body::Kind::data)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body->data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::exception_ptr AnalysisChecks::outcome(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (...) {
        // Keeps the exception with its own type, so a caller can rethrow it and look closer.
        return std::current_exception();
    }
    return nullptr;
}

std::optional<ClaudeCode::Failure> AnalysisChecks::throwsFailure(const QString& output, const QString& errors, int exitCode)
{
    try {
        ClaudeCode::parse(output.toUtf8(), errors.toUtf8(), exitCode);
    } catch (const ClaudeCode::Failure& failure) {
        // Returns a copy, as the caught object ends with the handler. Any other exception falls
        // through to the empty result, so a check can't mistake it for the expected failure.
        return failure;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace pm
