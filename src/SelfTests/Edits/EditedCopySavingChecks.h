#pragma once
// "Saving the copy": Save Copy writes the copy beside the recording with the recording's
// identity, says so once in the log and once to the window, and refuses a transcript that
// changed meanwhile or is missing; the fixture is left as it was found.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Edits/EditedCopyChecks.h"

namespace pm {

class EditedCopySavingChecks : public EditedCopyChecks {
public:
    explicit EditedCopySavingChecks(const EditedCopyChecks& suite)
        : EditedCopyChecks(suite)
    {
    }

    void checkSaving();

private:
    // A transcript replaced or missing once the copy was saved.
    void checkChangedTranscripts(const QString& audio, const QString& copyURL);
};

} // namespace pm
