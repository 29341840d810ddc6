#pragma once
// The "--models" self-check suite: seven groups that hold routes, saved model choices, the
// settings migration, credentials, the engine factory, "Speakers only" and the user's own voice
// to exact outcomes, over throw-away defaults suites, in-memory secrets and a fake Claude Code
// locator. Nothing is sent and nothing waits. Owns its run of checks; main thread, from the first
// check to the summary.

#include "SelfTests/Frame/Checks.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pm {

class ThrowAwayDefaults;

class ModelChecks : public SelfTest::Checks {
public:
    ModelChecks() = default;
    ModelChecks& operator=(const ModelChecks&) = delete;

    // Runs the groups in their fixed order; a group's failure never stops the run.
    void run();

    qint64 passed() const { return suiteRun().passed(); }
    qint64 failed() const { return suiteRun().failed(); }
    // Prints the summary; 0 when no check failed, else 1.
    int finish() const;

    // A defaults suite of the group's own, removed when the returned object goes.
    static std::unique_ptr<ThrowAwayDefaults> isolatedDefaults();

protected:
    // A group's checks share the suite's run.
    ModelChecks(const ModelChecks& suite) = default;
};

namespace SelfTest {

// The suite's entry on the main thread: runs the groups, prints the summary and gives 0 when no
// check failed, else 1. The arguments aren't read.
int runModelChecks(const QStringList& arguments);

} // namespace SelfTest

} // namespace pm
