#pragma once
// One answer of a language model: its Markdown text, what the provider counted and charged,
// the limit that cut it short and the model that answered in place of the one asked.
// A plain value; any thread.

#include "Analysis/AnswerLimit.h"
#include "Analysis/AnsweringModel.h"

#include <QString>
#include <optional>

namespace pm {

struct TextResult {
    QString text;  // may be empty
    std::optional<double> duration;  // seconds, when the engine measured them
    std::optional<qint64> inputTokens;
    std::optional<qint64> outputTokens;
    std::optional<double> cost;  // US dollars, when the provider reports it
    std::optional<AnswerLimit> cutShortBy;  // none for a complete answer
    std::optional<AnsweringModel> answeredBy;  // none when the model asked answered

    bool operator==(const TextResult&) const = default;
};

} // namespace pm
