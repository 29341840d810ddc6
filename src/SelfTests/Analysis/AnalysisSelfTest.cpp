#include "SelfTests/Analysis/AnalysisSelfTest.h"

#include "Foundation/MainQueue.h"
#include "Foundation/SelfTestOutput.h"
#include "SelfTests/Analysis/AnalysisChecks.h"
#include "SelfTests/Analysis/DirectKeyChecks.h"

#include <QEventLoop>
#include <thread>

namespace pm::SelfTest {

int runAnalysisChecks(const QStringList& arguments)
{
    AnalysisChecks checks;
    DirectKeyChecks directKeys;
    const bool live = arguments.contains(QStringLiteral("--live"), Qt::CaseSensitive);
    // The copy checks need the main thread: when it is the caller, it turns its loop meanwhile.
    const bool onMainThread = MainQueue::isMainThread();
    QEventLoop loop;
    std::thread suite([&] {
        checks.run(live);
        directKeys.run();
        if (onMainThread)
            MainQueue::post([&loop] { loop.quit(); });
    });
    if (onMainThread)
        loop.exec();
    suite.join();
    const int passed = checks.passed() + directKeys.passed();
    const int failed = checks.failed() + directKeys.failed();
    print(QStringLiteral("Analysis checks: %1 passed, %2 failed").arg(passed).arg(failed));
    return failed == 0 ? 0 : 1;
}

} // namespace pm::SelfTest
