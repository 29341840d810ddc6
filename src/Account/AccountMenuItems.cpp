/*
 * Words the credit line from the model's last view, using its available amount; it starts no read
 * and gives none unless the account is signed in and has a view.
 */
#include "Account/AccountMenuItems.h"

#include "Account/ParleyminderAccountModel.h"

#include <QCoreApplication>

namespace pm::AccountMenuItems {

std::optional<QString> creditLine(const ParleyminderAccountModel& account)
{
    if (account.state().kind != ParleyminderAccountModel::State::Kind::signedIn || !account.view())
        return std::nullopt;
    //: %1 = the credit available ("€4.20")
    return QCoreApplication::translate("AccountMenuItems", "Parleyminder credit: %1")
        .arg(ParleyminderAccountModel::euros(account.view()->available));
}

} // namespace pm::AccountMenuItems
