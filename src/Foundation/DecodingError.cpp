/*
 * Stores a ready-made clause and hands it back unchanged as the error's description.
 */
#include "Foundation/DecodingError.h"

namespace pm {

DecodingError::DecodingError(QString description)
    : m_description(std::move(description))
{
}

QString DecodingError::localizedDescription() const
{
    return m_description;
}

} // namespace pm
