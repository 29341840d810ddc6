/*
 * Builds the requests, models and scripted replies of the failing chat checks and runs an engine
 * over them. A check makes a reply, puts it in a transport with script(), and asks through
 * failure() or answer(), which turn a throw into a value. The transport keeps the requests it
 * received, so they are counted after the call.
 */
#include "SelfTests/Analysis/ChatFailureFixtures.h"

#include "Foundation/JSONWriter.h"
#include "Network/MockTransport.h"

namespace pm::ChatFailureFixtures {

ModelInfo pricedModel(const QString& id, const QString& name, const QString& provider, qint64 contextLength,
                      double input, double output, bool zeroRetention)
{
    ModelInfo info;
    info.route = Route::openRouter;
    info.id = id;
    info.name = name;
    info.provider = provider;
    info.contextLength = contextLength;
    info.price = {std::nullopt, input, output, std::nullopt, QStringLiteral("USD")};
    info.zeroRetention = zeroRetention;
    return info;
}

const TextRequest& request()
{
    // Built once, on the first call; the reference stays valid for the rest of the process.
    static const TextRequest shared{QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("T"),
                                    AnalysisChecks::sonnet().id, std::nullopt, std::nullopt};
    return shared;
}

HTTPResponse jsonResponse(const QJsonObject& object, int status)
{
    return MockTransport::response(status, JSONWriter::write(object),
                                   {{QStringLiteral("content-type"), QStringLiteral("application/json")}});
}

HTTPResponse limited(const QMap<QString, QString>& metadata, const QString& message)
{
    QJsonObject details;
    // Metadata values go in as JSON strings, numbers included.
    for (auto entry = metadata.cbegin(); entry != metadata.cend(); ++entry)
        details.insert(entry.key(), entry.value());
    const QJsonObject error{{QStringLiteral("code"), 402},
                            {QStringLiteral("message"), message},
                            {QStringLiteral("metadata"), details}};
    // The 402 stands twice, as the HTTP status and as the error's code; keep them equal.
    return jsonResponse({{QStringLiteral("error"), error}}, 402);
}

QByteArray errorEvent(int code, const QString& message)
{
    // The message is pasted into the JSON text, so a quote or backslash in it would break the
    // event. With 502 and "Down" the event starts {"error":{"code":502,"message":"Down"}.
    return AnalysisChecks::stream({QStringLiteral("{\"error\":{\"code\":") + QString::number(code)
                                   + QStringLiteral(",\"message\":\"") + message
                                   + QStringLiteral("\"},\"choices\":[{\"index\":0,\"delta\":{\"content\":\"\"},"
                                                    "\"finish_reason\":\"error\"}]}")});
}

std::shared_ptr<FakeChatCompletions> script(QList<FakeChatCompletions::Reply> replies)
{
    return std::make_shared<FakeChatCompletions>(std::move(replies));
}

std::exception_ptr failure(const std::shared_ptr<FakeChatCompletions>& transport, const std::optional<ModelInfo>& info,
                           const QList<ModelInfo>& alternatives)
{
    // The generated answer is dropped; what counts is the exception that outcome() hands back.
    return AnalysisChecks::outcome(
        [&] { AnalysisChecks::chatEngine(transport, info, alternatives).generate(request()); });
}

std::pair<std::exception_ptr, qsizetype> failureAndRequests(const HTTPResponse& response)
{
    // The script holds a single reply, so a count above 1 means that the engine tried again.
    const std::shared_ptr<FakeChatCompletions> transport = script({FakeChatCompletions::Reply::response(response)});
    // The engine has to run before the requests are counted, hence the separate statement.
    const std::exception_ptr error = failure(transport);
    return std::make_pair(error, transport->requests().size());
}

std::optional<TextResult> answer(const std::shared_ptr<FakeChatCompletions>& transport)
{
    std::optional<TextResult> result;
    // When generate() throws, the assignment doesn't happen and the result stays empty; the error
    // itself is dropped.
    AnalysisChecks::outcome([&] { result = AnalysisChecks::chatEngine(transport, AnalysisChecks::sonnet()).generate(request()); });
    return result;
}

QString countAndAnswer(const FakeChatCompletions& transport, const std::optional<TextResult>& answer)
{
    // Puts both facts in one string, so a single comparison covers them, as in "2 requests, no
    // answer".
    return QString::number(transport.requests().size()) + QStringLiteral(" requests, ")
           + (answer ? answer->text : QStringLiteral("no answer"));
}

} // namespace pm::ChatFailureFixtures
