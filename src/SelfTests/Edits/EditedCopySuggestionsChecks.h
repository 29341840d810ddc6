#pragma once
// "The name suggested": the name the sheet offers for the copy, for each choice and its
// combinations, a name typed over it, and the names taken by files already there.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Edits/EditedCopyChecks.h"

namespace pm {

class EditedCopySuggestionsChecks : public EditedCopyChecks {
public:
    explicit EditedCopySuggestionsChecks(const EditedCopyChecks& suite)
        : EditedCopyChecks(suite)
    {
    }

    void checkSuggestions();
};

} // namespace pm
