/*
 * Counts expectations as they come and keeps the text of the failed ones for one report at the
 * end.
 */
#include "SelfTests/Synthetic/CountedChecks.h"

#include "SelfTests/Frame/CheckSummary.h"

namespace pm {

CountedChecks::CountedChecks(QString title)
    : m_title(std::move(title))
{
}

void CountedChecks::expect(bool condition, const QString& description, const Detail& detail)
{
    m_run.count(condition);
    if (condition)
        return;
    // An empty function tests as false, so a check without a detail leaves just its description.
    const QString text = detail ? detail() : QString();
    m_failures.append(text.isEmpty() ? description : description + QStringLiteral(": ") + text);
}

int CountedChecks::report() const
{
    return CheckSummary::counted(m_title, m_failures, int(m_run.passed() + m_run.failed()));
}

} // namespace pm
