/*
 * Ends a check by printing its failures, then one summary line, and returning a status; the two
 * public functions differ in the summary's wording and share the printing.
 */
#include "SelfTests/Frame/CheckSummary.h"

#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Frame/Summary.h"

namespace pm::CheckSummary {

namespace {

int failuresThen(const QString& name, const QStringList& failures, const QString& summary,
                 const QString& failureName = {})
{
    // A given failure name is printed as it stands; only the fallback is put in lower case.
    const QString prefix = QStringLiteral("FAIL ") + (failureName.isEmpty() ? name.toLower() : failureName);
    for (const QString& failure : failures)
        SelfTest::print(prefix + QStringLiteral(": ") + failure);
    SelfTest::print(summary);
    return failures.isEmpty() ? 0 : 1;
}

} // namespace

int counted(const QString& name, const QStringList& failures, int checks, const QString& failureName)
{
    const SelfTest::Summary summary{name + QStringLiteral(": {passed}/{total} passed")};
    // Passes are what the failures leave: 10 checks with 2 failures give 8.
    return failuresThen(name, failures, summary.text(checks - failures.size(), failures.size()), failureName);
}

int passedOrFailures(const QString& name, const QStringList& failures, const QString& after)
{
    const SelfTest::Summary summary{name + QStringLiteral(": passed") + after,
                                    name + QStringLiteral(": {failed} failure(s)") + after};
    // The number of passes isn't known here, and neither wording shows it.
    return failuresThen(name, failures, summary.text(0, failures.size()));
}

} // namespace pm::CheckSummary
