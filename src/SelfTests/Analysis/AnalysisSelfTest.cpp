#include "SelfTests/Analysis/AnalysisSelfTest.h"

#include "Foundation/MainQueue.h"
#include "SelfTests/Analysis/AnalysisChecks.h"
#include "SelfTests/Analysis/DirectKeyChecks.h"

#include <QEventLoop>
#include <thread>

namespace pm::SelfTest {

int runAnalysisChecks(const QStringList& arguments)
{
    AnalysisChecks checks;
    DirectKeyChecks directKeys(checks);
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
    return checks.suiteRun().finish({QStringLiteral("Analysis checks: {passed} passed, {failed} failed")});
}

} // namespace pm::SelfTest
