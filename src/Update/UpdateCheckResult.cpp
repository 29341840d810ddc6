/*
 * Leaves the result at upToDate, without a release, unless the offered version is strictly newer
 * than the current one.
 */
#include "Update/UpdateCheckResult.h"

namespace pm {

UpdateCheckResult::UpdateCheckResult(const AppRelease& offered, const AppVersion& current, const QString& system)
{
    if (!(current < offered.version))
        return;
    kind = offered.runs(system) ? Kind::available : Kind::needsNewerSystem;
    release = offered;
}

} // namespace pm
