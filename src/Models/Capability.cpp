/*
 * Gives each capability its text name and lists them all, transcription first; a new capability
 * must be added to both functions.
 */
#include "Models/Capability.h"

namespace pm {

QString rawValue(Capability capability)
{
    switch (capability) {
    case Capability::transcription: return QStringLiteral("transcription");
    case Capability::prompts: return QStringLiteral("prompts");
    }
    return {};
}

template <>
QList<Capability> allCases<Capability>()
{
    return {Capability::transcription, Capability::prompts};
}

} // namespace pm
