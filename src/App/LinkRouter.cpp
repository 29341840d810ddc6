#include "App/LinkRouter.h"

#include "App/ParleyminderLink.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLinks, "parleyminder.app.links")

namespace pm {

LinkRouter::LinkRouter(AppWindows& windows, AccountActions account, QObject* parent)
    : QObject(parent)
    , m_windows(windows)
    , m_account(std::move(account))
{
}

void LinkRouter::open(const QStringList& urls)
{
    for (const QString& url : urls) {
        const std::optional<ParleyminderLink> link = ParleyminderLink::read(url);
        if (!link) {
            qCDebug(lcLinks) << "skipped an address";
            continue;
        }
        if (link->kind == ParleyminderLink::Kind::account) {
            openAccount(link->checkout, link->referral);
            continue;
        }
        // Logged once done: whoever reads the log may rely on the tab being stored.
        m_windows.openSettings(link->tab);
        qCDebug(lcLinks) << "opens settings on" << rawValue(link->tab);
    }
}

void LinkRouter::openAccount(const std::optional<QString>& checkout, const std::optional<QString>& referral)
{
    // Queued: the account and the windows act once the launch or hand-over that brought the
    // address has been handled.
    QMetaObject::invokeMethod(
        this, [this, checkout, referral] {
            if (m_account.returnedFromCheckout)
                m_account.returnedFromCheckout(checkout);
            if (m_account.takeReferral)
                m_account.takeReferral(referral);
            m_windows.showMainWindow();
            m_windows.showAccountSheet();
        },
        Qt::QueuedConnection);
}

} // namespace pm
