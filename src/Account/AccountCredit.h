#pragma once
// The account's balance and credit packs: reading the account when it matters (one read at a
// time, which later callers join), wording the credit and the audio it buys, and a pack bought
// on the payment page and followed until its credit arrives. A part of the account model,
// which publishes what it owns: the last view of the account, whether it is being read, the
// purchase awaited and the pack whose page opens; and the reads' and the purchase's stop
// sources and the checkouts awaited. Main thread: the gateway is asked on the session's workers.

#include "Account/AccountSession.h"

namespace pm {

class AccountCredit {
public:
    using AccountView = ParleyminderGateway::AccountView;

    AccountCredit(ParleyminderAccountModel& model, AccountSession& session) : m_model(model), m_session(session) {}

    const std::optional<AccountView>& view() const { return m_view; }
    bool isRefreshing() const { return m_isRefreshing; }
    const ParleyminderAccountModel::Purchase& purchase() const { return m_purchase; }
    std::optional<int> openingPack() const { return m_openingPack; }

    void refreshBalance(double olderThanSeconds);
    void loadBalance(std::function<void(std::optional<AccountView>)> then);
    // Asks a running read to stop; its waiters still hear from it.
    void stopRefresh();
    // After a sign-out: no purchase awaited, and the next read is due at once.
    void forgetPurchase();
    // After a sign-out, once the state tells it: no view of the account.
    void forgetView();
    bool isLow() const;
    QString balanceSummary(const AccountView& view) const;
    std::optional<ModelInfo> audioModel() const;
    std::optional<QString> audio(int pack) const;
    void buy(int pack);
    void returnedFromCheckout(const std::optional<QString>& status);
    void acknowledgePurchase();
    void stopWaitingForPurchase();

private:
    using State = AccountSession::State;
    using Purchase = ParleyminderAccountModel::Purchase;
    using Token = AccountSession::Token;

    void setPurchase(const Purchase& purchase);
    void setOpeningPack(std::optional<int> pack);

    void startRefresh();
    // One read of the account; `then` gets the view, none on a failure.
    void load(const std::stop_source& stop, std::function<void(std::optional<AccountView>)> then);
    // The read's effect on the model, and the view it gives (none: no token or a failure).
    std::optional<AccountView> applyRead(const AccountReply<std::optional<AccountView>>& reply);
    void waitForPurchase(const QString& session, int pack);
    void pollPurchase(const std::stop_source& poll, const QDateTime& deadline);
    void creditArrived(int pack, const AccountView& view);

    ParleyminderAccountModel& m_model;
    AccountSession& m_session;
    std::optional<AccountView> m_view;
    bool m_isRefreshing = false;
    Purchase m_purchase;
    std::optional<int> m_openingPack;
    AccountSession::Task m_refreshTask;
    AccountSession::Task m_purchaseTask;
    QHash<QString, int> m_checkouts;
    std::optional<QDateTime> m_refreshedAt;
    // Who waits for the running read to end; one that joined a read gets the view as it is.
    struct RefreshWaiter {
        bool joined = false;
        std::function<void(std::optional<AccountView>)> then;
    };
    QList<RefreshWaiter> m_refreshWaiters;
};

} // namespace pm
