#pragma once
// The "--catalog" suite's section on the lists cached for a day, else the bundled snapshot.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogCacheChecks : public CatalogChecks {
public:
    explicit CatalogCacheChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkCache();
};

} // namespace pm
