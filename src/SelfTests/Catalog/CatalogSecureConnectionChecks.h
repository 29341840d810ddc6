#pragma once
// The "--catalog" suite's section on OpenRouter over a secure connection only.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogSecureConnectionChecks : public CatalogChecks {
public:
    explicit CatalogSecureConnectionChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkSecureConnection();
};

} // namespace pm
