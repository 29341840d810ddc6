#pragma once
// The "--catalog" suite's section on OpenRouter's regions: addresses, lists and the key's regions.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogRegionChecks : public CatalogChecks {
public:
    explicit CatalogRegionChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkRegions();
};

} // namespace pm
