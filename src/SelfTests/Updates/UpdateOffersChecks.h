#pragma once
// The "--updates" suite's section "What a check offers": which releases are offered against the
// running version and Linux.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Updates/UpdateChecks.h"

namespace pm {

class UpdateOffersChecks : public UpdateChecks {
public:
    explicit UpdateOffersChecks(const UpdateChecks& suite)
        : UpdateChecks(suite)
    {
    }

    void checkOffers();
};

} // namespace pm
