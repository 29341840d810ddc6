/*
 * Mirrors the account's purchase in two exclusive rows, and the account's state alone decides
 * which one shows. The constructor builds the waiting row once, and each purchaseChanged signal
 * runs update(), which shows or hides that row and makes or deletes the confirmation. Stop Waiting
 * only calls the account.
 */
#include "Account/PurchaseStatus.h"

#include "Account/ParleyminderAccountModel.h"
#include "UI/PanelLabels.h"
#include "UI/Spinner.h"
#include "UI/StatusLabel.h"
#include "UI/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

// m_waiting must stay declared before m_waitingText, which is created as its child.
PurchaseStatus::PurchaseStatus(ParleyminderAccountModel& account, QWidget* parent)
    : QWidget(parent)
    , m_account(account)
    , m_waiting(new QWidget(this))
    , m_waitingText(PanelLabels::wrapped(QString(), m_waiting))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout(m_waiting);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(Spinner::make(m_waiting), 0, Qt::AlignVCenter);
    row->addWidget(m_waitingText, 1);
    auto* stop = new QPushButton(tr("Stop Waiting"), m_waiting);
    // Inside a dialog, an auto-default button could be pressed by Enter.
    stop->setAutoDefault(false);
    stop->setToolTip(tr("The payment page stays as it is: a pack paid there later is still added to your credit"));
    row->addWidget(stop, 0, Qt::AlignVCenter);
    layout->addWidget(m_waiting);
    connect(stop, &QPushButton::clicked, &account, &ParleyminderAccountModel::stopWaitingForPurchase);
    connect(&account, &ParleyminderAccountModel::purchaseChanged, this, &PurchaseStatus::update);
    // The signal reports only later changes, so a purchase already under way is picked up here.
    update();
}

QString PurchaseStatus::waitingText(int pack)
{
    //: %1 = the pack, in euros
    return tr("Waiting for the payment of €%1 in your browser…").arg(pack);
}

QString PurchaseStatus::addedText(int pack)
{
    //: %1 = the pack bought, in euros
    return tr("€%1 of credit was added.").arg(pack);
}

// Hides QWidget::update(), so calling it on this class doesn't schedule a repaint.
void PurchaseStatus::update()
{
    using Kind = ParleyminderAccountModel::Purchase::Kind;
    const ParleyminderAccountModel::Purchase& purchase = m_account.purchase();
    m_waiting->setVisible(purchase.kind == Kind::waiting);
    if (purchase.kind == Kind::waiting)
        m_waitingText->setText(waitingText(purchase.pack));
    // The confirmation is a status label of its own text: made again for another pack.
    if (m_added && (purchase.kind != Kind::added || purchase.pack != m_addedPack)) {
        // Deleting the label also takes it out of the layout.
        delete m_added;
        m_added = nullptr;
    }
    // A repeated signal for added(10) keeps the label; added(20) has just deleted it above and
    // gets a new one.
    if (purchase.kind == Kind::added && !m_added) {
        m_added = new StatusLabel(addedText(purchase.pack), QStringLiteral("checkmark.circle.fill"),
                                  SystemColors::green(), std::nullopt, this);
        m_addedPack = purchase.pack;
        layout()->addWidget(m_added);
    }
    setVisible(purchase.kind != Kind::none);
}

} // namespace pm
