#include "SelfTests/Models/DescribedModel.h"

namespace pm {

ModelInfo describedModel(Route route, const QString& id, const QString& name, const QString& provider)
{
    ModelInfo model;
    model.route = route;
    model.id = id;
    model.name = name;
    model.provider = provider;
    return model;
}

} // namespace pm
