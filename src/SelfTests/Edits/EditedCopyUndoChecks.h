#pragma once
// "Undo Make Edited Copy": a copy saved by the sheet and handed to the window's actions is
// listed and shown at once; Undo moves it into the suite's own Trash and Redo brings it back,
// neither waiting for the folder to be listed again.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Edits/EditedCopyChecks.h"

namespace pm {

class EditedCopyUndoChecks : public EditedCopyChecks {
public:
    explicit EditedCopyUndoChecks(const EditedCopyChecks& suite)
        : EditedCopyChecks(suite)
    {
    }

    void checkUndo();
};

} // namespace pm
