#pragma once
// How the account-model checks write the model's values into their failure lines: its state,
// purchase, invitation, account view and offer, each with its case and values.
// Stateless; any thread.

#include "Account/ParleyminderAccountModel.h"

#include <QString>
#include <optional>

namespace pm::AccountModelTexts {

// signedIn(email: "a@b.cd")
QString state(const ParleyminderAccountModel::State& state);
// waiting(pack: 25)
QString purchase(const ParleyminderAccountModel::Purchase& purchase);
// sent(email: "a@b.cd")
QString invitation(const ParleyminderAccountModel::Invitation& invitation);
// Optional(AccountView(available: 1.0, lastPack: nil, entries: ["grant", …])), or nil
QString view(const std::optional<ParleyminderGateway::AccountView>& view);
// Optional(Offer(grant: true, referral: true, grantEuros: 0.2, referralEuros: 1.0)), or nil
QString offer(const std::optional<ParleyminderGateway::Offer>& offer);

} // namespace pm::AccountModelTexts
