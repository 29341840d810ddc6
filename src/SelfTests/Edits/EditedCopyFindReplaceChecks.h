#pragma once
// "Find and Replace": a second recording with a transcript, an edited copy and an answer, each
// holding the product's name misspelled; what the sheet searches and counts, Replace All with
// its undo and redo, and a file changed meanwhile left alone.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Edits/EditedCopyChecks.h"

namespace pm {

class EditedCopyFindReplaceChecks : public EditedCopyChecks {
public:
    explicit EditedCopyFindReplaceChecks(const EditedCopyChecks& suite)
        : EditedCopyChecks(suite)
    {
    }

    void checkFindReplace();
};

} // namespace pm
