#pragma once
// The credit purchase in progress or just completed, under the packs: a spinner with the wait
// and "Stop Waiting", or the green confirmation; nothing, and no room, without a purchase.
// Follows the account model. Main thread.

#include <QWidget>

class QLabel;
class QPushButton;

namespace pm {

class ParleyminderAccountModel;
class StatusLabel;

class PurchaseStatus : public QWidget {
    Q_OBJECT

public:
    explicit PurchaseStatus(ParleyminderAccountModel& account, QWidget* parent = nullptr);

    static QString waitingText(int pack);
    static QString addedText(int pack);

private:
    void update();

    ParleyminderAccountModel& m_account;
    QWidget* m_waiting;
    QLabel* m_waitingText;
    StatusLabel* m_added = nullptr;
    int m_addedPack = 0;
};

} // namespace pm
