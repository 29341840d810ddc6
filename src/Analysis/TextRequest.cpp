/*
 * Joins the user's text, estimates a request's tokens and picks the tightest limit for its answer.
 * The estimate counts the same pieces userText() joins, separator included, without building the
 * string.
 */
#include "Analysis/TextRequest.h"

namespace pm {

namespace {

constexpr QLatin1StringView kJoin{"\n\n"};
constexpr qint64 kOverhead = 16;

struct ScalarCounts {
    qint64 ascii = 0;
    qint64 other = 0;

    // A surrogate pair is one scalar; a lone surrogate counts as the one replacement
    // character it would be sent as.
    void add(QStringView text)
    {
        const char16_t* const end = text.utf16() + text.size();
        for (const char16_t* unit = text.utf16(); unit != end; ++unit) {
            if (*unit < 0x80) {
                ++ascii;
                continue;
            }
            ++other;
            // The end is tested before the next unit is read. Skipping the low half here makes a
            // pair add one to the count, not two.
            if (QChar::isHighSurrogate(*unit) && unit + 1 != end && QChar::isLowSurrogate(unit[1]))
                ++unit;
        }
    }
};

} // namespace

QString TextRequest::userText() const
{
    return prompt + kJoin + transcript;
}

qint64 TextRequest::estimatedTokens() const
{
    ScalarCounts counts;
    counts.add(system);
    counts.add(prompt);
    counts.ascii += kJoin.size();
    counts.add(transcript);
    // Adding 2 before dividing rounds up. With 8 ASCII characters, the 2 of the separator and 5
    // others, the result is 5 + 4 + 16 = 25.
    return counts.other + (counts.ascii + 2) / 3 + kOverhead;
}

std::optional<TextRequest::Limit> TextRequest::answerLimit(const std::optional<ModelInfo>& info, qint64 estimate) const
{
    std::optional<Limit> least;
    const auto consider = [&least](std::optional<qint64> tokens, AnswerLimit kind) {
        // The strict comparison keeps the earlier limit on a tie. A context of 8000 with an
        // estimate of 7000 leaves 1000, which beats a model maximum of 4096 and stays the reported
        // kind even if the request also allows 1000.
        if (tokens && (!least || *tokens < least->tokens))
            least = Limit{*tokens, kind};
    };
    if (info && info->contextLength)
        consider(*info->contextLength - estimate, AnswerLimit::context);
    if (info)
        consider(info->maxOutputTokens, AnswerLimit::model);
    consider(maxOutputTokens, AnswerLimit::longestAnswer);
    return least;
}

} // namespace pm
