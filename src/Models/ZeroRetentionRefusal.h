#pragma once
// An engine's refusal when OpenRouter can't serve a model under zero data retention: the
// model, what it was asked for and, when there is one, a model that keeps no data.
// A plain value; thrown and caught on any thread.

#include "Foundation/AppError.h"
#include "Models/Capability.h"
#include "Models/ModelInfo.h"

#include <optional>

namespace pm {

class ZeroRetentionRefusal : public AppError {
public:
    // model: the refused model's display name, or its id when no list names it.
    ZeroRetentionRefusal(QString model, Capability capability, std::optional<ModelInfo> suggestion);

    const QString& model() const { return m_model; }
    Capability capability() const { return m_capability; }
    const std::optional<ModelInfo>& suggestion() const { return m_suggestion; }

    QString localizedDescription() const override;

    bool operator==(const ZeroRetentionRefusal& other) const
    {
        return m_model == other.m_model && m_capability == other.m_capability && m_suggestion == other.m_suggestion;
    }

private:
    QString m_model;
    Capability m_capability;
    std::optional<ModelInfo> m_suggestion;
};

} // namespace pm
