#pragma once
// One question to a language model: the system instructions, the prompt, the transcript
// sent after it, the model and what the answer may take; with the high token estimate the
// engines size requests by and the rule that picks the limit put on the answer.
// A plain value; any thread.

#include "Analysis/AnswerLimit.h"
#include "Models/Effort.h"
#include "Models/ModelInfo.h"

#include <QString>
#include <optional>

namespace pm {

struct TextRequest {
    // The token limit to put on an answer and which limit it is.
    struct Limit {
        qint64 tokens = 0;
        AnswerLimit kind = AnswerLimit::context;
        bool operator==(const Limit&) const = default;
    };

    QString system;
    QString prompt;
    QString transcript;
    QString model;  // the id as the model's provider names it
    std::optional<Effort> effort;
    std::optional<qint64> maxOutputTokens;  // the user's Longest answer

    // The prompt, two line feeds and the transcript: the user's text as the engines send it.
    QString userText() const;

    // One token per Unicode scalar above 127, one per three scalars at or below it (rounded
    // up), plus 16, over the system text and the user text. One pass, nothing allocated.
    qint64 estimatedTokens() const;

    // The smallest of the context left after `estimate`, the model's longest answer and the
    // request's, earlier ones winning ties in that order; none when none is known. The
    // context's count is not clamped: it is zero or negative when the estimate fills it.
    std::optional<Limit> answerLimit(const std::optional<ModelInfo>& info, qint64 estimate) const;

    bool operator==(const TextRequest&) const = default;
};

} // namespace pm
