// Reading a 20 MB Chrome session file (1,000 tabs in 10 windows, 20 navigations each, every
// navigation about 1 KB with its title and page state) to its open tabs' addresses, against
// `grep -a -c meet.google.com` over the same file, in the same run. Target: at most 2x grep.

#include "Platform/BrowserTabs/SNSSReader.h"
#include "Support/SNSSWriter.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The session file is built once per process and held in a function-local static, and both
// benchmarks go over that same file. main asks for its size before the library starts, so building
// it falls in neither one's time. Each benchmark adds to its own Timing, and main prints the two
// means and their ratio at the end.
constexpr int kWindows = 10;
constexpr int kTabs = 1000;
constexpr int kNavigations = 20;
constexpr qsizetype kPageState = 860;

using pm::bench::Timing;

Timing g_read;
Timing g_grep;

// Every 50th tab ends on the Meet address: tabs 0, 50 and so on to 950, 20 in all, each in its
// last navigation. grep exits with 0 only when it finds a match, so grepSession depends on these.
QByteArray address(int tab, int navigation)
{
    if (tab % 50 == 0 && navigation == kNavigations - 1)
        return "https://meet.google.com/abc-defg-hij";
    return "https://www.example.com/articles/" + QByteArray::number(tab) + "/page-" + QByteArray::number(navigation)
        + "?utm_source=newsletter&utm_medium=email";
}

// Owns the temporary folder, so the file at `path` lasts as long as the fixture, which is until
// the process ends.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
};

Fixture& fixture()
{
    static Fixture made = [] {
        Fixture f;
        pm::test::SNSSWriter session;
        for (int tab = 0; tab < kTabs; ++tab) {
            // Tabs are dealt out to the windows in turn: tab 123 goes to window 3 at index 12.
            session.setTabWindow(tab % kWindows, tab).setTabIndexInWindow(tab, tab / kWindows);
            for (int navigation = 0; navigation < kNavigations; ++navigation)
                session.updateTabNavigation(tab, navigation, address(tab, navigation),
                                            QStringLiteral("Article %1, page %2").arg(tab).arg(navigation),
                                            kPageState);
            session.setSelectedNavigationIndex(tab, kNavigations - 1);
        }
        f.path = f.dir.filePath("Session_13350000000000000");
        // Neither benchmark has anything to read without the file, so the process ends here.
        if (!session.writeTo(f.path))
            std::abort();
        f.bytes = session.bytes().size();
        return f;
    }();
    return made;
}

void readSession(benchmark::State& state)
{
    for (auto _ : state) {
        std::optional<QStringList> urls;
        g_read.total += pm::bench::seconds([&] { urls = pm::SNSSReader::openTabURLs(fixture().path); });
        ++g_read.runs;
        // One address is expected per tab, so a failed or partial read marks the run as an error
        // instead of passing for a fast one.
        if (!urls || urls->size() != kTabs)
            state.SkipWithError("tabs lost");
    }
}

void grepSession(benchmark::State& state)
{
    // std::system goes through a shell, so starting the shell and grep is part of grep's time. The
    // quotes keep a path with spaces in one piece.
    const QByteArray command = "grep -a -c meet.google.com '" + QFile::encodeName(fixture().path) + "' > /dev/null";
    for (auto _ : state) {
        g_grep.total += pm::bench::seconds([&] {
            if (std::system(command.constData()) != 0)
                state.SkipWithError("grep failed");
        });
        ++g_grep.runs;
    }
}

} // namespace

BENCHMARK(grepSession)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(readSession)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("session file: %d tabs x %d navigations, %.1f MB\n", kTabs, kNavigations,
                double(fixture().bytes) / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("grep -a -c: %.2f ms; read: %.2f ms (%.2f x grep, target 2)\n", g_grep.mean() * 1e3,
                g_read.mean() * 1e3, g_read.mean() / g_grep.mean());
    return 0;
}
