#pragma once
// The "--catalog" suite's section on the whole OpenRouter connection on a local port.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogConnectionChecks : public CatalogChecks {
public:
    explicit CatalogConnectionChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkConnection();

private:
    // Connect OpenRouter: the whole flow over the canned key exchange; refusals; flows that end unfinished.
    void checkConnected(FakeBrowser& browser, const std::shared_ptr<MockTransport>& keys);
    void checkRefusedExchanges(FakeBrowser& browser);
    void checkUnfinishedConnections(FakeBrowser& browser, const std::shared_ptr<MockTransport>& keys);
};

} // namespace pm
