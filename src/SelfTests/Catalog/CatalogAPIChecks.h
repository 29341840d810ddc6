#pragma once
// The "--catalog" suite's section on OpenRouter's answers: key status, 401, 402, 429.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogAPIChecks : public CatalogChecks {
public:
    explicit CatalogAPIChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkAPI();
};

} // namespace pm
