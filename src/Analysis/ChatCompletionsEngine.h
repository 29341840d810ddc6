#pragma once
// The text engine of OpenAI-style chat completions, streamed: OpenRouter, Gemini's chat
// endpoint and the account's model API. Refuses a request too long for its model before
// sending anything, writes the body, reads the answer as it arrives and words every failure
// for the user. A plain value built per job; generate blocks the calling worker thread, one
// call at a time.

#include "Models/EngineConnection.h"
#include "Analysis/TextEngine.h"
#include "Models/Route.h"

#include <QMap>
#include <optional>

namespace pm {

class ChatCompletionsEngine : public TextEngine {
public:
    // How a reasoning effort goes into the body: "reasoning": {"effort": …} or "reasoning_effort".
    enum class EffortParameter { reasoning, reasoningEffort };

    // What a route's endpoint takes besides its address and credential.
    struct Dialect {
        QString provider;  // as the user reads it in messages and log lines
        QMap<QString, QString> headers;
        EffortParameter effortParameter = EffortParameter::reasoning;
        bool asksForUsage = false;  // a usage chunk at the stream's end

        // None for a route that doesn't speak chat completions.
        static std::optional<Dialect> of(Route route);
        bool operator==(const Dialect&) const = default;
    };

    ChatCompletionsEngine(EngineConnection connection, Dialect dialect);

    // Throws PromptTooLong before sending, OpenRouterError, ZeroRetentionRefusal, CancellationError.
    TextResult generate(const TextRequest& request) override;

    // Compact, keys sorted; maxTokens only when given, an effort only when the request has one.
    static QByteArray body(const TextRequest& request, std::optional<qint64> maxTokens,
                           EffortParameter effortParameter, bool asksForUsage);

    const EngineConnection& connection() const { return m_connection; }
    const Dialect& dialect() const { return m_dialect; }

private:
    [[noreturn]] void refuseForZeroRetention(const TextRequest& request, qint64 estimate) const;

    EngineConnection m_connection;
    Dialect m_dialect;
};

} // namespace pm
