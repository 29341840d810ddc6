#pragma once
// One address of the application's own scheme, read from its text: the account sheet with
// the payment page's return status and an invitation code, or a tab of Settings. Other
// schemes, hosts and damaged addresses read as none. A plain value; any thread.

#include "App/SettingsNavigation.h"

#include <QString>
#include <optional>

namespace pm {

struct ParleyminderLink {
    enum class Kind { account, settings };
    Kind kind = Kind::settings;
    std::optional<QString> checkout;  // account: the first "checkout" item's value
    std::optional<QString> referral;  // account: the first "referral" item's value
    SettingsNavigation::Tab tab = SettingsNavigation::Tab::models;  // settings

    // The scheme and the host are compared on the text as given: QUrl lower-cases both.
    static std::optional<ParleyminderLink> read(const QString& text);

    bool operator==(const ParleyminderLink&) const = default;
};

} // namespace pm
