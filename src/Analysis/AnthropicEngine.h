#pragma once
// The text engine of Anthropic's Messages API with the user's own key: refuses a request
// too long for its model before sending anything, asks the largest models for Anthropic's
// server-side fallbacks, reads the streamed answer as it arrives and names the model that
// answered in place of the one asked. A plain value built per job; generate blocks the
// calling worker thread, one call at a time.

#include "Analysis/AnalysisLog.h"
#include "Analysis/TextEngine.h"
#include "Foundation/Clock.h"
#include "Models/ModelInfo.h"
#include "Network/HTTPPacing.h"
#include "Network/HTTPTransport.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

namespace pm {

class AnthropicEngine : public TextEngine {
public:
    static constexpr double kIdleTimeout = 180;
    // The beta that asks for server-side fallbacks, sent with the models that have them.
    static constexpr char kFallbackBeta[] = "server-side-fallback-2026-07-01";

    // The models for which the request asks for server-side fallbacks.
    static const QStringList& fallbackModels();

    // info: the catalog's model of the request's id, none when unlisted; alternatives: the
    // Anthropic models listed, where a larger model is sought and a fallback model named.
    AnthropicEngine(QString token, QUrl baseURL, std::optional<ModelInfo> info, QList<ModelInfo> alternatives,
                    std::shared_ptr<HTTPTransport> transport, HTTPPacing pacing = HTTPPacing::engines(),
                    double idleTimeout = kIdleTimeout, ActivityLogFunction log = AnalysisLog::function(),
                    Clock& clock = Clock::system());

    // Throws PromptTooLong before sending, AnthropicError, CancellationError.
    TextResult generate(const TextRequest& request) override;

    // Compact, keys sorted; "fallbacks" for the fallback models, an effort only when the
    // request has one.
    static QByteArray body(const TextRequest& request, qint64 maxTokens);

    const QString& token() const { return m_token; }
    const QUrl& baseURL() const { return m_baseURL; }
    const std::optional<ModelInfo>& info() const { return m_info; }
    const QList<ModelInfo>& alternatives() const { return m_alternatives; }

private:
    AnsweringModel answeringModel(const QString& id) const;

    QString m_token;
    QUrl m_baseURL;
    std::optional<ModelInfo> m_info;
    QList<ModelInfo> m_alternatives;
    std::shared_ptr<HTTPTransport> m_transport;
    HTTPPacing m_pacing;
    double m_idleTimeout;
    ActivityLogFunction m_log;
    Clock* m_clock;
};

} // namespace pm
