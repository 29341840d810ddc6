#pragma once
// The rule for the model to suggest in place of one too small for a request, shared by the
// size check and the zero-retention refusal of the answer engines. Owns nothing; pure
// functions, any thread.

#include "Models/ModelInfo.h"

#include <QList>
#include <optional>

namespace pm::LargerModel {

// The model to suggest in place of one that can't take `tokens`: priced, no variant,
// large enough; the same provider's first, then priced, cheaper, by name, by place.
std::optional<ModelInfo> suggestion(qint64 tokens, const ModelInfo& instead, const QList<ModelInfo>& among);

} // namespace pm::LargerModel
