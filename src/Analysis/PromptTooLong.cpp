/*
 * Refuses a request whose estimate plus answer room exceeds the model's context. The check throws
 * an exception that carries the figures and a suggestion, and the description words them later.
 */
#include "Analysis/PromptTooLong.h"

#include "Analysis/LargerModel.h"

#include <QCoreApplication>
#include <algorithm>

namespace pm {

namespace {
// Serves both as the room when the request sets no limit and as the cap when it sets a higher one.
constexpr qint64 kAnswerRoom = 4096;
} // namespace

PromptTooLong::PromptTooLong(QString model, qint64 tokens, qint64 contextLength, std::optional<ModelInfo> larger)
    : m_model(std::move(model))
    , m_tokens(tokens)
    , m_contextLength(contextLength)
    , m_larger(std::move(larger))
{
}

// An estimate of 10,000 needs 11,000 with a longest answer of 1,000, but 14,096 with one of 32,000
// or none.
qint64 PromptTooLong::needed(const TextRequest& request, qint64 estimate)
{
    return estimate + std::min(request.maxOutputTokens.value_or(kAnswerRoom), kAnswerRoom);
}

void PromptTooLong::check(const TextRequest& request, qint64 estimate, const std::optional<ModelInfo>& info,
                          const QList<ModelInfo>& alternatives)
{
    if (!info || !info->contextLength)
        return;
    const qint64 tokens = needed(request, estimate);
    if (*info->contextLength >= tokens)
        return;
    // The suggestion is sought with the full need, so the model named has room for the answer too.
    // The exception keeps the bare estimate, which can be below the context it is refused for.
    throw PromptTooLong(info->name, estimate, *info->contextLength,
                        LargerModel::suggestion(tokens, *info, alternatives));
}

QString PromptTooLong::localizedDescription() const
{
    //: %1 = the request's tokens, %2 = the model, %3 = the tokens the model takes ("4K tokens")
    const QString first = QCoreApplication::translate(
                              "PromptTooLong",
                              "The transcript and the prompt come to about %1: too many for %2, which takes %3, "
                              "answer included.")
                              .arg(ModelInfo::tokens(m_tokens), m_model, ModelInfo::tokens(m_contextLength));
    // The constructor takes any model, so the context is tested before it is dereferenced below.
    if (m_larger && m_larger->contextLength.value_or(0) >= 1) {
        //: %1 = a model that takes more, %2 = the tokens it takes ("128K tokens")
        return first + QLatin1Char(' ')
            + QCoreApplication::translate("PromptTooLong",
                                          "Choose a model that takes more for this prompt in Settings → Prompts, such "
                                          "as %1 (%2). Nothing was sent.")
                  .arg(m_larger->name, ModelInfo::tokens(*m_larger->contextLength));
    }
    return first + QLatin1Char(' ')
        + QCoreApplication::translate("PromptTooLong", "No model in the list takes that much. Nothing was sent.");
}

} // namespace pm
