/*
 * Passes each check on to the run that all copies share.
 */
#include "SelfTests/Frame/Checks.h"

namespace pm::SelfTest {

Checks::Checks(SuiteRun run)
    : m_run(std::make_shared<SuiteRun>(std::move(run)))
{
}

void Checks::check(bool holds, const QString& label, const Detail& detail) const
{
    m_run->check(holds, label, detail);
}

void Checks::check(bool holds, const QString& label, const QString& detail) const
{
    // Wraps the ready text in a function, the form the run takes.
    m_run->check(holds, label, [&detail] { return detail; });
}

} // namespace pm::SelfTest
