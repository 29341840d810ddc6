#pragma once
// Anthropic's model list read into the catalog's model values: names, context, longest
// answer, the efforts each model takes, billed by Anthropic.
// Stateless; any thread.

#include "Models/ModelInfo.h"

#include <QByteArray>
#include <QList>

namespace pm::AnthropicModels {

// Throws AnthropicError (invalid response) when the bytes aren't an object with a "data" list;
// an element that isn't a model with an id is left out.
QList<ModelInfo> decode(const QByteArray& data);

} // namespace pm::AnthropicModels
