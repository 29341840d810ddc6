/*
 * Makes each shared link on first use and matches an error to the link that helps with it. The
 * links are function-local statics, so a title is translated once, in the language active at the
 * first call, and keeps that text afterwards. fixing() tests the error's dynamic type and returns
 * a link by value, or nothing.
 */
#include "Models/AccountLink.h"

#include "Core/AppInfo.h"
#include "Models/AnthropicAPI.h"
#include "Models/OpenRouterAPI.h"
#include "Models/OpenRouterError.h"
#include "Models/ZeroRetentionRefusal.h"

#include <QCoreApplication>

namespace pm {

const AccountLink& AccountLink::addCredits()
{
    static const AccountLink link{QCoreApplication::translate("AccountLink", "Add Credits"),
                                  OpenRouterAPI::creditsPage()};
    return link;
}

const AccountLink& AccountLink::keys()
{
    static const AccountLink link{QCoreApplication::translate("AccountLink", "Keys on OpenRouter"),
                                  OpenRouterAPI::keysPage()};
    return link;
}

const AccountLink& AccountLink::privacy()
{
    static const AccountLink link{QCoreApplication::translate("AccountLink", "Privacy on OpenRouter"),
                                  OpenRouterAPI::privacyPage()};
    return link;
}

const AccountLink& AccountLink::anthropicBilling()
{
    static const AccountLink link{QCoreApplication::translate("AccountLink", "Add Credits"),
                                  AnthropicAPI::billingPage()};
    return link;
}

const AccountLink& AccountLink::addParleyminderCredit()
{
    // Opens the app itself, not a web page: the address is the app's own URL scheme followed by
    // "://account".
    static const AccountLink link{QCoreApplication::translate("AccountLink", "Add Credit…"),
                                  QUrl(QLatin1String(AppInfo::kURLScheme) + QStringLiteral("://account"))};
    return link;
}

std::optional<AccountLink> AccountLink::fixing(const std::exception& error)
{
    if (dynamic_cast<const ZeroRetentionRefusal*>(&error))
        return privacy();
    if (const auto* openRouter = dynamic_cast<const OpenRouterError*>(&error); openRouter && openRouter->accountLink())
        return openRouter->accountLink();
    // Of Anthropic's errors only outOfCredits has a link; the other kinds, keyRejected among them,
    // end at nullopt.
    if (const auto* anthropic = dynamic_cast<const AnthropicError*>(&error);
        anthropic && anthropic->kind() == AnthropicError::Kind::outOfCredits)
        return anthropicBilling();
    return std::nullopt;
}

} // namespace pm
