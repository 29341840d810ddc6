#pragma once
// The "--updates" suite's section "SHA-256": the digest of a text and of a file read in chunks.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Updates/UpdateChecks.h"

namespace pm {

class UpdateDigestsChecks : public UpdateChecks {
public:
    explicit UpdateDigestsChecks(const UpdateChecks& suite)
        : UpdateChecks(suite)
    {
    }

    void checkDigests();
};

} // namespace pm
