/*
 * Appends a fixed folder name to the application support path.
 */
#include "Core/AppInfo.h"

#include "Platform/Paths.h"

namespace pm {

QString AppInfo::sessionsDirectory()
{
    return Paths::applicationSupport() + QStringLiteral("/Sessions");
}

} // namespace pm
