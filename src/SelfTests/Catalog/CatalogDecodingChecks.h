#pragma once
// The "--catalog" suite's section on reading OpenRouter's model lists.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogDecodingChecks : public CatalogChecks {
public:
    explicit CatalogDecodingChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkDecoding();
};

} // namespace pm
