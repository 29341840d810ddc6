#pragma once
// The "--updates" suite's section "Fetching the feed": the release read from the answer, past any
// cache, and a 404.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Updates/UpdateChecks.h"

namespace pm {

class UpdateFetchingChecks : public UpdateChecks {
public:
    explicit UpdateFetchingChecks(const UpdateChecks& suite)
        : UpdateChecks(suite)
    {
    }

    void checkFetching();
};

} // namespace pm
