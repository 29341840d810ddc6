#pragma once
// A titled web page that fixes an error (credits, keys, privacy settings, the account
// sheet), and the choice of that page for any error.
// Plain values; the shared links are made once, safely from any thread.

#include <QString>
#include <QUrl>
#include <exception>
#include <optional>

namespace pm {

struct AccountLink {
    QString title; // localized
    QUrl url;

    static const AccountLink& addCredits();
    static const AccountLink& keys();
    static const AccountLink& privacy();
    static const AccountLink& anthropicBilling();
    static const AccountLink& addParleyminderCredit();

    // The page that fixes the error, if one does.
    static std::optional<AccountLink> fixing(const std::exception& error);

    bool operator==(const AccountLink&) const = default;
};

} // namespace pm
