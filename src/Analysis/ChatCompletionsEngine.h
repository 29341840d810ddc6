#pragma once
// The text engine of OpenAI-style chat completions, streamed: OpenRouter, Gemini's chat
// endpoint and the account's model API. Refuses a request too long for its model before
// sending anything, writes the body, reads the answer as it arrives and words every failure
// for the user. A plain value built per job; generate blocks the calling worker thread, one
// call at a time.

#include "Analysis/AnalysisLog.h"
#include "Analysis/TextEngine.h"
#include "Foundation/Clock.h"
#include "Models/ModelInfo.h"
#include "Models/Route.h"
#include "Network/HTTPPacing.h"
#include "Network/HTTPTransport.h"

#include <QList>
#include <QMap>
#include <QUrl>
#include <memory>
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

    static constexpr double kIdleTimeout = 180;

    // info: the catalog's model of the request's id, none when unlisted; alternatives: the
    // route's text models, where a larger model is sought.
    ChatCompletionsEngine(QUrl baseURL, QString token, Dialect dialect, std::optional<ModelInfo> info,
                          QList<ModelInfo> alternatives, std::shared_ptr<HTTPTransport> transport,
                          HTTPPacing pacing = HTTPPacing::engines(), double idleTimeout = kIdleTimeout,
                          ActivityLogFunction log = AnalysisLog::function(), Clock& clock = Clock::system());

    // Throws PromptTooLong before sending, OpenRouterError, ZeroRetentionRefusal, CancellationError.
    TextResult generate(const TextRequest& request) override;

    // Compact, keys sorted; maxTokens only when given, an effort only when the request has one.
    static QByteArray body(const TextRequest& request, std::optional<qint64> maxTokens,
                           EffortParameter effortParameter, bool asksForUsage);

    const QUrl& baseURL() const { return m_baseURL; }
    const QString& token() const { return m_token; }
    const Dialect& dialect() const { return m_dialect; }
    const std::optional<ModelInfo>& info() const { return m_info; }
    const QList<ModelInfo>& alternatives() const { return m_alternatives; }
    // In place of the log it was built with, for callers that must not write the shared one.
    void setLog(ActivityLogFunction log) { m_log = std::move(log); }

private:
    [[noreturn]] void refuseForZeroRetention(const TextRequest& request, qint64 estimate) const;

    QUrl m_baseURL;
    QString m_token;
    Dialect m_dialect;
    std::optional<ModelInfo> m_info;
    QList<ModelInfo> m_alternatives;
    std::shared_ptr<HTTPTransport> m_transport;
    HTTPPacing m_pacing;
    double m_idleTimeout;
    ActivityLogFunction m_log;
    Clock* m_clock;
};

} // namespace pm
