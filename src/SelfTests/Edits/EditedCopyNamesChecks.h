#pragma once
// "Names refused, lines kept, times typed": the copy names the sheet refuses and why, when
// Save Copy waits, how many lines each choice of speakers keeps, and the part of the call
// typed as times; all on one model, each step on what the one before left.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Edits/EditedCopyChecks.h"

namespace pm {

class EditedCopyNamesChecks : public EditedCopyChecks {
public:
    explicit EditedCopyNamesChecks(const EditedCopyChecks& suite)
        : EditedCopyChecks(suite)
    {
    }

    void checkNames();

private:
    // The part of the call typed as times, on the model the names section left.
    void checkTypedTimes(const Model& names);
};

} // namespace pm
