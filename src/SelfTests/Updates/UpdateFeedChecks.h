#pragma once
// The "--updates" suite's section "Feed": what is read from the update feed and what is refused.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Updates/UpdateChecks.h"

namespace pm {

class UpdateFeedChecks : public UpdateChecks {
public:
    explicit UpdateFeedChecks(const UpdateChecks& suite)
        : UpdateChecks(suite)
    {
    }

    void checkFeed();
};

} // namespace pm
