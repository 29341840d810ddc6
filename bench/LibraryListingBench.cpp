// Listing a recordings folder of 10,000 recordings (40,000 files: audio, a kept track, a
// transcript and an answer each) against `find` printing size and date of every entry, in
// the same run; prints the ratio of the two mean times at the end.

#include "Library/RecordingLibrary.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRecordings = 10000;
using Clock = std::chrono::steady_clock;

using pm::bench::Timing;

Timing g_listing;
Timing g_find;

// The first call fills the folder and later ones return it as it is; the static directory is
// removed when the program exits.
const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    static const bool filled = [] {
        const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
        for (int i = 0; i < kRecordings; ++i) {
            // Start times lie an hour apart, and the number at the end keeps names distinct in any
            // case: the first is "2026-01-01 09.00 Call 0".
            const QString base = dir.filePath(start.addSecs(qint64(i) * 3600).toString("yyyy-MM-dd HH.mm")
                                              + QString(" Call %1").arg(i));
            for (const char* suffix : {".m4a", " - Microphone.m4a", ".txt", " - Summary.md"}) {
                QFile file(base + suffix);
                // With a file missing, the two sides would be timed on a folder of the wrong size,
                // so the program stops instead.
                if (!file.open(QIODevice::WriteOnly))
                    std::abort();
                file.write("x");
            }
        }
        return true;
    }();
    (void)filled;
    return dir;
}

void listFolder(benchmark::State& state)
{
    const QString path = folder().path();
    for (auto _ : state) {
        const auto begin = Clock::now();
        const auto listing = pm::RecordingLibrary::list(path).items.size();
        g_listing.total += std::chrono::duration<double>(Clock::now() - begin).count();
        ++g_listing.runs;
        // Checked after the clock is read. It holds only if the four files of each recording are
        // listed as one item: 10,000, not 40,000.
        if (listing != kRecordings)
            state.SkipWithError("wrong number of recordings");
    }
}

void findFolder(benchmark::State& state)
{
    // Printing size and date makes find look up each entry's metadata, and not just read the
    // names.
    const QByteArray command =
        "find '" + QFile::encodeName(folder().path()) + "' -maxdepth 1 -printf '%s %T@\\n' > /dev/null";
    for (auto _ : state) {
        // The time covers starting the shell and find as well as the search itself.
        const auto begin = Clock::now();
        if (std::system(command.constData()) != 0)
            state.SkipWithError("find failed");
        g_find.total += std::chrono::duration<double>(Clock::now() - begin).count();
        ++g_find.runs;
    }
}

} // namespace

BENCHMARK(findFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(listFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Fills the folder before any benchmark starts.
    folder();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter on the command line can leave either benchmark out, and then there is no ratio to
    // print.
    if (g_find.runs && g_listing.runs)
        std::printf("listing / find: %.2f (%.1f ms against %.1f ms)\n", g_listing.mean() / g_find.mean(),
                    g_listing.mean() * 1000, g_find.mean() * 1000);
    return 0;
}
