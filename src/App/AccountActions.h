#pragma once
// What the shell asks of the gateway account that lives elsewhere: the return from the
// payment page, an invitation code, the credit line of the menus and word of its changes. The
// account fills in its entries when it is made; what is not given does nothing. Main thread.

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace pm {

struct AccountActions {
    // "done" refreshes the balance, "cancelled" stops waiting for the purchase.
    std::function<void(const std::optional<QString>& status)> returnedFromCheckout;
    // Kept only while signed out.
    std::function<void(const std::optional<QString>& code)> takeReferral;
    // "Parleyminder credit: …" while signed in with a loaded balance, else none.
    std::function<std::optional<QString>()> creditLine;
    // Calls `changed` after each change of the account (and so perhaps of its credit line)
    // while `context` lives.
    std::function<void(QObject* context, std::function<void()> changed)> followChanges;
};

} // namespace pm
