#include "SelfTests/Analysis/AnalysisSelfTest.h"

#include "Foundation/MainQueue.h"
#include "SelfTests/Analysis/AnalysisChecks.h"
#include "SelfTests/Analysis/DirectKeyChecks.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Frame/Summary.h"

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
    const qint64 failed = checks.failed() + directKeys.failed();
    print(Summary{QStringLiteral("Analysis checks: {passed} passed, {failed} failed")}.text(
        checks.passed() + directKeys.passed(), failed));
    return failed == 0 ? 0 : 1;
}

} // namespace pm::SelfTest
