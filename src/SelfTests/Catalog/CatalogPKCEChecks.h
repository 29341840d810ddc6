#pragma once
// The "--catalog" suite's section on connecting OpenRouter: PKCE and the browser's callback.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogPKCEChecks : public CatalogChecks {
public:
    explicit CatalogPKCEChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkPKCE();
};

} // namespace pm
