#pragma once
// The text engine of Anthropic's Messages API with the user's own key: refuses a request
// too long for its model before sending anything, asks the largest models for Anthropic's
// server-side fallbacks, reads the streamed answer as it arrives and names the model that
// answered in place of the one asked. A plain value built per job; generate blocks the
// calling worker thread, one call at a time.

#include "Models/EngineConnection.h"
#include "Analysis/TextEngine.h"

#include <QStringList>

namespace pm {

class AnthropicEngine : public TextEngine {
public:
    // The beta that asks for server-side fallbacks, sent with the models that have them.
    static constexpr char kFallbackBeta[] = "server-side-fallback-2026-07-01";

    // The models for which the request asks for server-side fallbacks.
    static const QStringList& fallbackModels();

    // The connection's alternatives are the Anthropic models listed, where a fallback model is
    // also named.
    explicit AnthropicEngine(EngineConnection connection);

    // Throws PromptTooLong before sending, AnthropicError, CancellationError.
    TextResult generate(const TextRequest& request) override;

    // Compact, keys sorted; "fallbacks" for the fallback models, an effort only when the
    // request has one.
    static QByteArray body(const TextRequest& request, qint64 maxTokens);

    const EngineConnection& connection() const { return m_connection; }

private:
    AnsweringModel answeringModel(const QString& id) const;

    EngineConnection m_connection;
};

} // namespace pm
