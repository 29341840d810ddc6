/*
 * Sends small chat requests through an engine over a scripted transport and checks which options
 * the request body, URL and headers carry. Each probe gets its own transport, so the first
 * recorded body belongs to that call alone. The flow is to take the plain request, change one
 * option, send it, then compare a value in the body that was sent. Listed limits are probed with a
 * small made-up model, and the unlisted case by passing no model info at all.
 */
#include "SelfTests/Analysis/AnalysisChatRequestChecks.h"

#include "Analysis/TextRequest.h"
#include "Analysis/TextResult.h"
#include "Models/Effort.h"
#include "Models/OpenRouterAPI.h"
#include "Network/FakeChatCompletions.h"
#include "Network/HTTPRequest.h"
#include "SelfTests/Analysis/ChatBodies.h"

#include <QJsonObject>

namespace pm {

namespace {

// What one engine call sent and answered.
struct SentRequest {
    TextResult answer;
    QJsonObject body;
    QList<HTTPRequest> requests;
};

// Both optionals, the effort and the longest answer, are unset here. The one instance is shared by
// reference, so callers copy it before they change an option.
const TextRequest& plainRequest()
{
    static const TextRequest request{QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("T"),
                                     QStringLiteral("acme/model"), std::nullopt, std::nullopt};
    return request;
}

// The limits are picked so that either one can bind: a short request leaves far more than 8,192 of
// the 20,000 context tokens, a long transcript leaves less.
const ModelInfo& smallModel()
{
    static const ModelInfo model = [] {
        ModelInfo info;
        info.route = Route::openRouter;
        info.id = QStringLiteral("acme/small");
        info.name = QStringLiteral("Small");
        info.provider = QStringLiteral("Acme");
        info.contextLength = 20000;
        info.price = {std::nullopt, 1.0, 1.0, std::nullopt, QStringLiteral("USD")};
        info.maxOutputTokens = 8192;
        return info;
    }();
    return model;
}

std::shared_ptr<FakeChatCompletions> okTransport()
{
    const QByteArray ok = AnalysisChecks::stream({AnalysisChecks::chunk(QStringLiteral("ok"), QStringLiteral("stop")),
                                                  QStringLiteral("[DONE]")});
    return std::make_shared<FakeChatCompletions>(
        QList<FakeChatCompletions::Reply>{FakeChatCompletions::Reply::stream({ok})});
}

// Asks the engine over a new transport; its errors end the section.
SentRequest sendThrough(const std::function<ChatCompletionsEngine(std::shared_ptr<HTTPTransport>)>& makeEngine,
                        const TextRequest& request)
{
    const std::shared_ptr<FakeChatCompletions> transport = okTransport();
    SentRequest sent;
    // The answer has to come first, because the transport has nothing recorded until generate()
    // has run. The engine is a temporary, but this function keeps its own share of the transport
    // and can still read it afterwards.
    sent.answer = makeEngine(transport).generate(request);
    sent.body = ChatBodies::first(*transport);
    sent.requests = transport->requests();
    return sent;
}

SentRequest send(const std::optional<ModelInfo>& info, const TextRequest& request)
{
    // Capturing the info by reference is fine because the lambda is called before this function
    // returns.
    return sendThrough([&info](std::shared_ptr<HTTPTransport> transport) {
        return AnalysisChecks::chatEngine(std::move(transport), info);
    }, request);
}

// Takes the request by value, so the caller's request keeps its own transcript.
TextRequest withTranscript(TextRequest request, const QString& transcript)
{
    request.transcript = transcript;
    return request;
}

} // namespace

void AnalysisChatRequestChecks::checkRequestOptions()
{
    // Goes through every case of the enum, so an effort added later is checked without a change
    // here.
    for (const Effort effort : allCases<Effort>()) {
        TextRequest request = plainRequest();
        request.effort = effort;
        const QJsonValue reasoning = send(std::nullopt, request).body.value(QStringLiteral("reasoning"));
        // Compares the whole object, so an extra member beside "effort" fails the check as well.
        check(reasoning == QJsonObject{{QStringLiteral("effort"), rawValue(effort)}},
              QStringLiteral("effort ") + pm::title(effort) + QStringLiteral(": reasoning.effort \u201c") + rawValue(effort)
                  + QStringLiteral("\u201d"),
              reasoning.isObject() ? ChatBodies::text(reasoning.toObject()) : QStringLiteral("none"));
    }

    // The test for a non-empty body matters: with no body at all, the two tests for absent keys
    // would pass by themselves.
    const SentRequest plain = send(std::nullopt, plainRequest());
    check(!plain.body.isEmpty() && !plain.body.contains(QStringLiteral("reasoning"))
              && !plain.body.contains(QStringLiteral("max_tokens")) && plain.answer.text == QStringLiteral("ok")
              && !plain.answer.cost,
          QStringLiteral("Default: no reasoning sent; an unlisted model and no longest answer: no max_tokens"),
          ChatBodies::keys(plain.body));

    const QUrl europe = address(OpenRouterAPI::Region::europe);
    const QString europeChat = europe.toString() + QStringLiteral("/chat/completions");
    // Built by hand because chatEngine() is tied to the global address. The dialect repeats the
    // one in chatEngine(), so a change to either belongs in both.
    const SentRequest european = sendThrough([&europe](std::shared_ptr<HTTPTransport> transport) {
        const ChatCompletionsEngine::Dialect dialect{QStringLiteral("OpenRouter"), OpenRouterAPI::attribution(),
                                                     ChatCompletionsEngine::EffortParameter::reasoning, false};
        return ChatCompletionsEngine({.baseURL = europe,
                                      .token = chatKey(),
                                      .transport = std::move(transport),
                                      .pacing = pacing(),
                                      .log = [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {}},
                                     dialect);
    }, plainRequest());
    // Points into the list that "european" owns, and is null when nothing was sent, so the check
    // fails rather than reading an empty list.
    const HTTPRequest* first = european.requests.isEmpty() ? nullptr : &european.requests.first();
    check(european.answer.text == QStringLiteral("ok") && first && first->url.toString() == europeChat
              && first->headers.value(QStringLiteral("Authorization")) == QStringLiteral("Bearer ") + chatKey()
              && first->headers.value(QStringLiteral("X-OpenRouter-Title")) == QStringLiteral("Parleyminder"),
          QStringLiteral("in OpenRouter's Europe region: POST ") + europeChat
              + QStringLiteral(", with the key and the app's title"),
          first ? first->url.toString() : QStringLiteral("no request"));

    TextRequest longAnswer = plainRequest();
    // Well over the small model's 8,192, so that the model's own limit decides the number sent.
    longAnswer.maxOutputTokens = 64000;
    check(ChatBodies::isInteger(send(smallModel(), longAnswer).body.value(QStringLiteral("max_tokens")), 8192),
          QStringLiteral("max_tokens stays within what the model writes"));

    // 43,500 characters: 14,518 tokens by the estimate, which leaves 5,482 of the context.
    const TextRequest longTranscript =
        withTranscript(longAnswer, QStringLiteral("Speaker 1: the budget grows. ").repeated(1500));
    // The same wish for 64,000 now meets a tighter limit: 20,000 - 14,518 = 5,482, which is below
    // the model's 8,192.
    check(ChatBodies::isInteger(send(smallModel(), longTranscript).body.value(QStringLiteral("max_tokens")), 5482),
          QStringLiteral("and within what the context leaves once the request is in"));

    const TextRequest empty{{}, {}, {}, {}, std::nullopt, std::nullopt};
    // 3,000 times "abc " is 12,000 ASCII characters, so 4,000 tokens; 1,000 times two other
    // characters is 2,000 tokens. Both expected totals are 17 higher, the part that does not
    // depend on the transcript.
    check(withTranscript(empty, QStringLiteral("abc ").repeated(3000)).estimatedTokens() == 4017
              && withTranscript(empty, QStringLiteral("\u4f1a\u8b70").repeated(1000)).estimatedTokens() == 2017,
          QStringLiteral("the estimate is on the high side: a token for every three ASCII characters, one for any other"));
}

} // namespace pm
