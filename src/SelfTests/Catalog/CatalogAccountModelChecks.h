#pragma once
// The "--catalog" suite's section on the account model: signing in, then its credit through the credit
// checks.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogAccountModelChecks : public CatalogChecks {
public:
    explicit CatalogAccountModelChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkAccountModel();

private:
    // The account-model section's first half, over its objects: up to the balance texts.
    void checkSignIn(AccountModelScenario& scenario);
};

} // namespace pm
