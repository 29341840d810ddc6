#pragma once
// The "--catalog" suite's section on the models offered per route, favorites and recents.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogOfferedChecks : public CatalogChecks {
public:
    explicit CatalogOfferedChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkOffered();
};

} // namespace pm
