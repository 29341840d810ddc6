#pragma once
// What a check of the feed offers: a newer release that runs here, a newer one that needs a
// newer system, or nothing newer. A plain value; any thread.

#include "Update/AppRelease.h"

namespace pm {

struct UpdateCheckResult {
    enum class Kind { available, needsNewerSystem, upToDate };

    Kind kind = Kind::upToDate;
    std::optional<AppRelease> release;  // with available and needsNewerSystem

    UpdateCheckResult() = default;
    // system: this system's version as AppRelease::systemVersion() gives it. A release is
    // offered only when it is newer than the running version: never a downgrade.
    UpdateCheckResult(const AppRelease& release, const AppVersion& current, const QString& system);

    bool operator==(const UpdateCheckResult&) const = default;
};

} // namespace pm
