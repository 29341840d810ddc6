#include "SelfTests/Synthetic/CountedChecks.h"

#include "SelfTests/Synthetic/CheckSummary.h"

namespace pm {

CountedChecks::CountedChecks(QString title)
    : m_title(std::move(title))
{
}

void CountedChecks::expect(bool condition, const QString& description, const Detail& detail)
{
    ++m_count;
    if (condition)
        return;
    const QString text = detail ? detail() : QString();
    m_failures.append(text.isEmpty() ? description : description + QStringLiteral(": ") + text);
}

int CountedChecks::report() const
{
    return CheckSummary::counted(m_title, m_failures, m_count);
}

} // namespace pm
