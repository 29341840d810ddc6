/*
 * Runs the edited-copy suite once and returns its status, ignoring the arguments.
 */
#include "SelfTests/Edits/EditsSelfTest.h"

#include "SelfTests/Edits/EditedCopyChecks.h"

namespace pm::SelfTest {

int runEditChecks(const QStringList&)
{
    EditedCopyChecks checks;
    return checks.run();
}

} // namespace pm::SelfTest
