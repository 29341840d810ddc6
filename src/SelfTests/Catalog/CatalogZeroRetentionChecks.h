#pragma once
// The "--catalog" suite's section on zero data retention: the list, the marks, the refusal.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogZeroRetentionChecks : public CatalogChecks {
public:
    explicit CatalogZeroRetentionChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkZeroRetention();
};

} // namespace pm
