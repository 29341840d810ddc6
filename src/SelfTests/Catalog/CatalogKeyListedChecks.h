#pragma once
// The "--catalog" suite's section on Anthropic's and Gemini's models listed for the user's key.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogKeyListedChecks : public CatalogChecks {
public:
    explicit CatalogKeyListedChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkKeyListed();
};

} // namespace pm
