#pragma once
// A model as a list describes it, with only its route, id, names and provider filled in, for
// the checks' fixtures to add the rest to. Stateless; any thread.

#include "Models/ModelInfo.h"

namespace pm {

ModelInfo describedModel(Route route, const QString& id, const QString& name = {}, const QString& provider = {});

} // namespace pm
