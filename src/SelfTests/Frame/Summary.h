#pragma once
// The last line of a check suite, in the suite's own words: one text when every check passed,
// another when some failed, where {passed}, {failed} and {total} stand for the counts.
// Owns its wordings; any thread.

#include <QString>

namespace pm::SelfTest {

class Summary {
public:
    // The same wording whatever the outcome.
    Summary(QString wording);
    Summary(QString allPassed, QString someFailed);
    // "<name>: n/total passed".
    static Summary counted(const QString& name);
    // "<name>: passed" or "<name>: n failure(s)", followed by `after`.
    static Summary passedOrFailures(const QString& name, const QString& after = {});

    QString text(qint64 passed, qint64 failed) const;

private:
    QString m_allPassed;
    QString m_someFailed;
};

} // namespace pm::SelfTest
