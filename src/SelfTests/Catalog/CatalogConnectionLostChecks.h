#pragma once
// The "--catalog" suite's section on a connection lost while the lists load.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogConnectionLostChecks : public CatalogChecks {
public:
    explicit CatalogConnectionLostChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkConnectionLost();
};

} // namespace pm
