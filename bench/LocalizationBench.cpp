// The localization checks over this source tree (the translation files compared, the sources
// scanned for shown literals) against what a developer would otherwise run, lupdate over src/
// into a throw-away file, in the same run. Target: the checks take at most half lupdate's time
// (median of five runs each).

#include "BenchTiming.h"
#include "QtBenchMain.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Localization/LocalizationChecks.h"

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kLupdatePatienceMs = 60000;

pm::bench::Runs g_checks;
pm::bench::Runs g_lupdate;

void localizationChecks(benchmark::State& state)
{
    // The checks' lines aren't the measure.
    const pm::SelfTest::Output previous = pm::SelfTest::setOutput([](const QString&) {});
    for (auto _ : state) {
        int status = -1;
        const double seconds = pm::bench::seconds([&] { status = pm::LocalizationChecks::run(QStringLiteral(PM_SOURCE_DIR)); });
        if (status != 0) {
            pm::SelfTest::setOutput(previous);
            return state.SkipWithError("the tree has localization problems");
        }
        g_checks.add(seconds);
        state.SetIterationTime(seconds);
    }
    pm::SelfTest::setOutput(previous);
}

void lupdate(benchmark::State& state)
{
    const QString program = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
    for (auto _ : state) {
        QTemporaryDir folder;
        int status = -1;
        const double seconds = pm::bench::seconds([&] {
            QProcess process;
            process.setWorkingDirectory(QStringLiteral(PM_SOURCE_DIR));
            process.start(program, {QStringLiteral("-silent"), QStringLiteral("src"), QStringLiteral("-ts"),
                                    folder.filePath(QStringLiteral("x.ts"))});
            process.waitForFinished(kLupdatePatienceMs);
            status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        });
        if (status != 0)
            return state.SkipWithError("lupdate didn't run");
        g_lupdate.add(seconds);
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK(localizationChecks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(lupdate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks(argc, argv);
    const double ratio = g_lupdate.median() > 0 ? g_checks.median() / g_lupdate.median() : 0;
    std::printf("localization checks %.3f s, lupdate %.3f s: %.2f of lupdate's time (target at most 0.5)\n",
                g_checks.median(), g_lupdate.median(), ratio);
    return 0;
}
