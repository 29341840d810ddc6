#pragma once
// The balance line of the account sheet and of Settings: the credit left and the audio it buys,
// the free part of it with its expiry under it, or why there is no balance. Follows the account
// model; holds no state of its own. Main thread.

#include <QWidget>
#include <optional>

class QLabel;

namespace pm {

class ParleyminderAccountModel;

class AccountBalance : public QWidget {
    Q_OBJECT

public:
    struct Lines {
        QString summary;
        std::optional<QString> freeCredit;
        bool secondary = false;  // "Checking…" and "Unknown"
        bool operator==(const Lines&) const = default;
    };

    AccountBalance(ParleyminderAccountModel& account, Qt::Alignment alignment, QWidget* parent = nullptr);

    static Lines lines(const ParleyminderAccountModel& account);

private:
    void update();

    ParleyminderAccountModel& m_account;
    QLabel* m_summary;
    QLabel* m_freeCredit;
};

} // namespace pm
