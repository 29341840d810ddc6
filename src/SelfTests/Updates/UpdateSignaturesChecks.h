#pragma once
// The "--updates" suite's section "Signatures": which releases the signing key accepts and which
// it refuses.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Updates/UpdateChecks.h"

namespace pm {

class UpdateSignaturesChecks : public UpdateChecks {
public:
    explicit UpdateSignaturesChecks(const UpdateChecks& suite)
        : UpdateChecks(suite)
    {
    }

    void checkSignatures();
};

} // namespace pm
