/*
 * Words the account's balance as one or two lines and shows them in two stacked labels. lines()
 * derives the wording from the model alone, and update() puts it into the labels, once at
 * construction and again at each change the model signals. The model is held by reference and must
 * outlive the widget's use of it.
 */
#include "Account/AccountBalance.h"

#include "Account/ParleyminderAccountModel.h"
#include "Foundation/DateStyles.h"
#include "UI/CaptionText.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace pm {

AccountBalance::AccountBalance(ParleyminderAccountModel& account, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent)
    , m_account(account)
    , m_summary(new QLabel(this))
    , m_freeCredit(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QLabel* label : {m_summary, m_freeCredit}) {
        // Plain text keeps the labels from reading any markup in what they are given.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(alignment);
        layout->addWidget(label);
    }
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CaptionText::style(m_freeCredit);
    connect(&account, &ParleyminderAccountModel::changed, this, &AccountBalance::update);
    // The signal tells later changes only, so the first wording is set here.
    update();
}

AccountBalance::Lines AccountBalance::lines(const ParleyminderAccountModel& account)
{
    const std::optional<ParleyminderGateway::AccountView>& view = account.view();
    if (!view) {
        return {account.isRefreshing() ? tr("Checking…") : tr("Unknown"), std::nullopt, true};
    }
    Lines lines{account.balanceSummary(*view), std::nullopt, false};
    // Both are needed: a grant without an expiry, or an expiry with nothing left of the grant,
    // gets no second line.
    if (view->grants > 0 && view->nextExpiry) {
        //: %1 = an amount ("€1.00"), %2 = a date
        lines.freeCredit = tr("%1 of it is free credit, until %2")
                               .arg(ParleyminderAccountModel::euros(view->grants),
                                    DateStyles::abbreviatedDate(view->nextExpiry->toLocalTime(), QLocale()));
    }
    return lines;
}

void AccountBalance::update()
{
    const Lines shown = lines(m_account);
    m_summary->setText(shown.summary);
    m_summary->setForegroundRole(shown.secondary ? QPalette::PlaceholderText : QPalette::WindowText);
    m_freeCredit->setText(shown.freeCredit.value_or(QString()));
    // A hidden label takes no room in the layout, where an empty one would leave a gap.
    m_freeCredit->setVisible(shown.freeCredit.has_value());
}

} // namespace pm
