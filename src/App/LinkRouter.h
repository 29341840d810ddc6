#pragma once
// Opens the application's own addresses, handed over by a later launch or given at launch,
// in order: the account sheet over the main window, or Settings on a tab; everything else is
// skipped. The windows (which must outlive the router) and the account are injected. Main thread.

#include "App/AccountActions.h"
#include "App/AppWindows.h"

#include <QObject>
#include <QStringList>

namespace pm {

class LinkRouter : public QObject {
    Q_OBJECT

public:
    LinkRouter(AppWindows& windows, AccountActions account, QObject* parent = nullptr);

    void open(const QStringList& urls);

private:
    void openAccount(const std::optional<QString>& checkout, const std::optional<QString>& referral);

    AppWindows& m_windows;
    AccountActions m_account;
};

} // namespace pm
