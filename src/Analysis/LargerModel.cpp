/*
 * Picks a model in one pass over the list: unsuitable ones are skipped, and each remaining one is
 * compared with the best so far. The result is a copy, so it doesn't depend on the list's
 * lifetime.
 */
#include "Analysis/LargerModel.h"

#include "Foundation/NameOrder.h"

namespace pm {

namespace {

// An input price of 0 rules a model out; with no input price, a price note is enough.
bool isPriced(const ModelInfo::Price& price)
{
    return price.perMillionInput ? *price.perMillionInput > 0 : price.note.has_value();
}

// Whether `first` is to be suggested before `second`.
bool comesBefore(const ModelInfo& first, const ModelInfo& second, const QString& provider)
{
    const bool firstSame = first.provider == provider;
    if (firstSame != (second.provider == provider))
        return firstSame;
    const std::optional<double>& firstPrice = first.price.perMillionInput;
    const std::optional<double>& secondPrice = second.price.perMillionInput;
    if (firstPrice.has_value() != secondPrice.has_value())
        return firstPrice.has_value();
    // Both have a price or neither does by now, so testing the first covers the second.
    if (firstPrice && *firstPrice != *secondPrice)
        return *firstPrice < *secondPrice;
    return NameOrder::compare(first.name, second.name) < 0;
}

} // namespace

std::optional<ModelInfo> LargerModel::suggestion(qint64 tokens, const ModelInfo& instead, const QList<ModelInfo>& among)
{
    const ModelInfo* best = nullptr;
    for (const ModelInfo& model : among) {
        // An unknown context counts as too small; one equal to the tokens is enough.
        if (!model.contextLength || *model.contextLength < tokens || model.id == instead.id
            || model.id.contains(QLatin1Char(':')) || !isPriced(model.price))
            continue;
        // Strictly before: on a tie the earlier in the list stays.
        if (!best || comesBefore(model, *best, instead.provider))
            best = &model;
    }
    return best ? std::optional(*best) : std::nullopt;
}

} // namespace pm
