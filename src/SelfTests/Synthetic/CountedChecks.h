#pragma once
// The harness of a synthetic check that counts: every expectation counts once, a failed one
// keeps its description and, when there is one, its detail; the report prints the failures
// then "<Title>: passed/total passed". Owns the count and the failures; the caller's thread.

#include "SelfTests/Frame/SuiteRun.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pm {

class CountedChecks {
public:
    using Detail = std::function<QString()>;

    explicit CountedChecks(QString title);

    // The detail is asked for only when the condition is false; an empty one adds no colon.
    void expect(bool condition, const QString& description, const Detail& detail = {});
    // Prints each failure as "FAIL <title in lower case>: …", then the summary; 0 when none failed.
    int report() const;

private:
    QString m_title;
    SelfTest::SuiteRun m_run;  // counts; the failures are printed together by the report
    QStringList m_failures;
};

} // namespace pm
