#pragma once
// A transcription request that OpenRouter refused for its size or duration, or that timed
// out: the speech engine answers it with shorter slices.
// A plain value; thrown and caught on any thread.

#include "Foundation/AppError.h"

namespace pm {

class OpenRouterSliceRefusal : public AppError {
public:
    // reason: what refused it, in a few words ("413: Payload too large").
    explicit OpenRouterSliceRefusal(QString reason)
        : m_reason(std::move(reason))
    {
    }

    const QString& reason() const { return m_reason; }
    QString localizedDescription() const override { return m_reason; }

    bool operator==(const OpenRouterSliceRefusal& other) const { return m_reason == other.m_reason; }

private:
    QString m_reason;
};

} // namespace pm
