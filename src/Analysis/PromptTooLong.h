#pragma once
// The refusal of a request too long for its model, raised before anything is sent: the
// model, the request's estimated tokens, the model's context and a model that takes more.
// Owns the size check the streaming engines make. A plain value; thrown and caught on any
// thread.

#include "Analysis/TextRequest.h"
#include "Foundation/AppError.h"
#include "Models/ModelInfo.h"

#include <QList>
#include <QString>
#include <optional>

namespace pm {

class PromptTooLong : public AppError {
public:
    // model: the model's display name; tokens: the request's estimate.
    PromptTooLong(QString model, qint64 tokens, qint64 contextLength, std::optional<ModelInfo> larger);

    // The estimate and the room kept for the answer: the request's longest answer, at most
    // 4,096 tokens, else 4,096.
    static qint64 needed(const TextRequest& request, qint64 estimate);
    // Throws when the model's context is smaller than what the request needs, suggesting the
    // larger model of the list; nothing when the model or its context is unknown.
    static void check(const TextRequest& request, qint64 estimate, const std::optional<ModelInfo>& info,
                      const QList<ModelInfo>& alternatives);

    const QString& model() const { return m_model; }
    qint64 tokens() const { return m_tokens; }
    qint64 contextLength() const { return m_contextLength; }
    const std::optional<ModelInfo>& larger() const { return m_larger; }

    QString localizedDescription() const override;

    bool operator==(const PromptTooLong& other) const
    {
        return m_model == other.m_model && m_tokens == other.m_tokens && m_contextLength == other.m_contextLength
            && m_larger == other.m_larger;
    }

private:
    QString m_model;
    qint64 m_tokens;
    qint64 m_contextLength;
    std::optional<ModelInfo> m_larger;
};

} // namespace pm
