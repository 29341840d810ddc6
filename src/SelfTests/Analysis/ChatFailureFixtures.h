#pragma once
// What the checks of failing chat answers share: the request they all send, OpenRouter's
// answers when a limit stops a request or an error comes inside a stream, and the two ways
// of asking an engine over a scripted transport. Stateless; any thread.

#include "Analysis/TextRequest.h"
#include "Analysis/TextResult.h"
#include "Network/FakeChatCompletions.h"
#include "SelfTests/Analysis/AnalysisChecks.h"

#include <QJsonObject>
#include <QMap>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace pm::ChatFailureFixtures {

// An OpenRouter model with its context and its prices per million tokens, in US dollars; no
// reasoning, no speech, no longest answer of its own.
ModelInfo pricedModel(const QString& id, const QString& name, const QString& provider, qint64 contextLength,
                      double input, double output, bool zeroRetention = false);

// System "S", prompt "P", transcript "T", the sonnet's id, no effort, no longest answer.
const TextRequest& request();

// A 402 as JSON: {"error": {"code": 402, "message", "metadata"}}.
HTTPResponse limited(const QMap<QString, QString>& metadata, const QString& message);
// The status and a JSON body of the object.
HTTPResponse jsonResponse(const QJsonObject& object, int status);
// The keep-alive comment and one error event with the code and the message as they are
// (not escaped), its one choice finished by "error"; no "[DONE]".
QByteArray errorEvent(int code, const QString& message);

std::shared_ptr<FakeChatCompletions> script(QList<FakeChatCompletions::Reply> replies);

// The error an engine over the transport raised for the request, none when it answered.
std::exception_ptr failure(const std::shared_ptr<FakeChatCompletions>& transport,
                           const std::optional<ModelInfo>& info = AnalysisChecks::sonnet(),
                           const QList<ModelInfo>& alternatives = {});
// The error an engine over a transport that gives the one response raised for the request
// (none when it answered), and the number of requests it sent.
std::pair<std::exception_ptr, qsizetype> failureAndRequests(const HTTPResponse& response);
// The answer of an engine over the transport, none when it raised.
std::optional<TextResult> answer(const std::shared_ptr<FakeChatCompletions>& transport);

// "<requests> requests, <answer text>", "no answer" for none.
QString countAndAnswer(const FakeChatCompletions& transport, const std::optional<TextResult>& answer);

} // namespace pm::ChatFailureFixtures
