/*
 * Moves the text and action into a value under a new random UUID, so two warnings with the same
 * text compare unequal.
 */
#include "App/AppWarning.h"

namespace pm {

AppWarning AppWarning::make(QString message, std::optional<Action> action)
{
    return {QUuid::createUuid(), std::move(message), std::move(action)};
}

} // namespace pm
