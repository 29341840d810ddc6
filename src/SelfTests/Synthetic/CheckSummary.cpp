/*
 * Prints a check's failures line by line, then its summary, and returns 0 or 1. The public
 * functions only word the summary and leave the rest to one shared helper.
 */
#include "SelfTests/Synthetic/CheckSummary.h"

#include "Foundation/SelfTestOutput.h"

namespace pm::CheckSummary {

namespace {

int failuresThen(const QString& name, const QStringList& failures, const QString& summary,
                 const QString& failureName = {})
{
    // Without a failure name the title is used in lower case: "Tab recognition" gives "FAIL tab
    // recognition".
    const QString prefix = QStringLiteral("FAIL ") + (failureName.isEmpty() ? name.toLower() : failureName);
    for (const QString& failure : failures)
        SelfTest::print(prefix + QStringLiteral(": ") + failure);
    SelfTest::print(name + QStringLiteral(": ") + summary);
    return failures.isEmpty() ? 0 : 1;
}

} // namespace

int counted(const QString& name, const QStringList& failures, int checks, const QString& failureName)
{
    // Passes are found by subtraction, so a failed check must add exactly one entry: 10 checks
    // with 2 failures give "8/10 passed".
    return failuresThen(name, failures, QStringLiteral("%1/%2 passed").arg(checks - failures.size()).arg(checks),
                        failureName);
}

int passedOrFailures(const QString& name, const QStringList& failures, const QString& after)
{
    const QString outcome =
        failures.isEmpty() ? QStringLiteral("passed") : QStringLiteral("%1 failure(s)").arg(failures.size());
    return failuresThen(name, failures, outcome + after);
}

} // namespace pm::CheckSummary
