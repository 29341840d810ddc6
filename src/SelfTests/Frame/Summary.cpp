/*
 * Holds one wording for a run without failures and one for a run with some, and fills in the
 * counts when text() is called.
 */
#include "SelfTests/Frame/Summary.h"

namespace pm::SelfTest {

// Members are initialised in the order they are declared, so the copy is taken before the wording
// is moved from.
Summary::Summary(QString wording)
    : m_allPassed(wording)
    , m_someFailed(std::move(wording))
{
}

Summary::Summary(QString allPassed, QString someFailed)
    : m_allPassed(std::move(allPassed))
    , m_someFailed(std::move(someFailed))
{
}

Summary Summary::counted(const QString& name)
{
    return {name + QStringLiteral(": {passed}/{total} passed")};
}

Summary Summary::passedOrFailures(const QString& name, const QString& after)
{
    return {name + QStringLiteral(": passed") + after, name + QStringLiteral(": {failed} failure(s)") + after};
}

QString Summary::text(qint64 passed, qint64 failed) const
{
    // Only failures decide, so a run without checks takes the all-passed wording: counted("X")
    // then reads "X: 0/0 passed".
    QString line = failed == 0 ? m_allPassed : m_someFailed;
    line.replace(QStringLiteral("{passed}"), QString::number(passed));
    line.replace(QStringLiteral("{failed}"), QString::number(failed));
    line.replace(QStringLiteral("{total}"), QString::number(passed + failed));
    return line;
}

} // namespace pm::SelfTest
