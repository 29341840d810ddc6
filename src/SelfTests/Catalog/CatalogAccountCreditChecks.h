#pragma once
// The account model checks of the credit: offers, packs, invitations, forgotten sign-ins and rules.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogAccountCreditChecks : public CatalogChecks {
public:
    explicit CatalogAccountCreditChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkCredit(AccountModelScenario& scenario);

private:
    // The account-model section's second half: the credit, on the scenario the sign-in half left.
    void checkCreditOffer(AccountModelScenario& scenario);
    void checkPackPurchase(AccountModelScenario& scenario);
    void checkOfferAndInvitation(AccountModelScenario& scenario);
    void checkForgottenSignIns(AccountModelScenario& scenario);
    void checkCreditRules();
};

} // namespace pm
