#pragma once
// What every suite's checks stand on: one check call, counted by the suite's one run and printed
// in its form, whatever section class makes it. Copies share the run, so a section made from its
// suite counts into the suite's summary. Owns a share of the run; the thread that runs the checks.

#include "SelfTests/Frame/SuiteRun.h"

#include <QString>
#include <functional>
#include <memory>

namespace pm::SelfTest {

class Checks {
public:
    using Detail = std::function<QString()>;

    // Checks over a run of their own in that form.
    explicit Checks(SuiteRun run = SuiteRun());

    // Counts the check and prints its line; the detail is worked out only when the check failed.
    void check(bool holds, const QString& label, const Detail& detail = {}) const;
    // The same with a detail already at hand.
    void check(bool holds, const QString& label, const QString& detail) const;

    SuiteRun& suiteRun() const { return *m_run; }

private:
    std::shared_ptr<SuiteRun> m_run;
};

} // namespace pm::SelfTest
