#pragma once
// The "--catalog" suite's section on the Parleyminder account's lists in euros and the gateway's answers.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogAccountChecks : public CatalogChecks {
public:
    explicit CatalogAccountChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkAccount();

private:
    // The account: its lists and server; the gateway's client over the fake gateway.
    void checkAccountLists();
    void checkGatewaySignIn(const ParleyminderGateway& gateway, const std::shared_ptr<MockTransport>& transport);
    void checkGatewayAccount(const ParleyminderGateway& gateway, const std::shared_ptr<MockTransport>& transport);
};

} // namespace pm
