// Searching 10,000 transcripts (about 50 MB) for a word few of them hold: the first query
// (every transcript read and prepared), taking turns with `grep -ril WORD DIR` over the same
// files (run directly, on the cores this process may use: start it under `taskset` to pin
// both), and repeated queries (prepared texts in memory).

#include "Library/RecordingLibrarySeams.h"
#include "Library/RecordingSearch.h"

#include "BenchTiming.h"
#include "ProcessCPU.h"

#include "Core/NotificationCenter.h"
#include "Foundation/MainQueue.h"
#include "Core/ParleyminderAddresses.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr int kTranscripts = 10000;
constexpr int kLinesPerTranscript = 46;
using Clock = std::chrono::steady_clock;

using pm::bench::Timing;

Timing g_first;
Timing g_repeated;
Timing g_grep;
// CPU seconds, which a busy machine sways less than the wall clock.
Timing g_firstCPU;
Timing g_grepCPU;

const char* const kWords[] = {
    "the", "project", "deadline", "budget", "we", "should", "review", "customer", "meeting", "next",
    "week", "agreed", "numbers", "quarter", "design", "release", "testing", "café", "naïve", "résumé",
    "Zoë", "team", "roadmap", "feedback", "sprint", "okay", "right", "think", "maybe", "report",
};
// In one transcript out of a hundred, so that grep and the search read everything.
const char kRareWord[] = "zanzibar";
const char* const kRepeatedQueries[] = {"Zanzibar", "ZANZIBAR cafe", "zanzibar résumé", "zanzibar deadline"};

struct Corpus {
    QTemporaryDir dir;
    QList<pm::RecordingLibrary::Item> items;
    qint64 bytes = 0;
};

QByteArray transcriptText(int index, std::mt19937& random)
{
    const QByteArray site = pm::ParleyminderAddresses::siteURL().toUtf8();
    QByteArray text = "Transcribed by whisper-large-v3 (Groq) with " + site + "\nRecorded 2026-03-01 09:00\n\n";
    std::uniform_int_distribution<int> word(0, int(std::size(kWords)) - 1);
    for (int line = 0; line < kLinesPerTranscript; ++line) {
        text += QByteArray("[00:") + QByteArray::number(10 + line % 50) + ":00] Speaker " + QByteArray::number(1 + line % 3) + ":";
        for (int count = 0; count < 12; ++count)
            text += ' ' + QByteArray(kWords[word(random)]);
        if (index % 100 == 7 && line == kLinesPerTranscript / 2)
            text += QByteArray(" ") + kRareWord;
        text += ".\n";
    }
    return text + "\nTranscribed with https://" + site + "\n";
}

Corpus& corpus()
{
    static Corpus made = [] {
        Corpus c;
        std::mt19937 random(42);
        const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
        for (int i = 0; i < kTranscripts; ++i) {
            const QDateTime date = start.addSecs(qint64(i) * 3600);
            const QString base = c.dir.filePath(date.toString("yyyy-MM-dd HH.mm") + QString(" Call %1").arg(i));
            QFile file(base + ".txt");
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            c.bytes += file.write(transcriptText(i, random));
            pm::RecordingLibrary::Item item;
            item.url = base + ".m4a";
            item.title = QString("Call %1").arg(i);
            item.date = date;
            item.transcriptModified = date;
            c.items.prepend(item);
        }
        return c;
    }();
    return made;
}

// Sleeps in the event loop between events, as the window does: a loop that polls would take
// one of the cores the search and grep are pinned to. The timer only wakes it to see the deadline.
bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(120000);
    QTimer wake;
    wake.start(100);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

pm::RecordingLibrary& library()
{
    static pm::NotificationCenter center;
    static pm::RecordingLibrary* made = [] {
        pm::RecordingLibrary::Seams seams = pm::RecordingLibrary::Seams::production();
        const Corpus& c = corpus();
        seams.list = [&c](const QString&) {
            return pm::RecordingLibrary::Listing{pm::RecordingLibrary::Status::ready(), c.items};
        };
        seams.readDuration = [](const QString&) { return std::optional<double>(); };
        seams.notifications = &center;
        auto* lib = new pm::RecordingLibrary(c.dir.path(), 0.5, seams);
        lib->refresh();
        if (!waitFor([lib] { return lib->items().size() == kTranscripts; }))
            std::abort();
        return lib;
    }();
    return *made;
}

// Seconds from setting the text to the published matches; the debounce is zero here.
double timedSearch(pm::RecordingSearch& search, const QString& text, qsizetype* found)
{
    const int before = search.searchCount();
    const auto begin = Clock::now();
    search.setText(text);
    if (!waitFor([&] { return search.searchCount() > before; }))
        std::abort();
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    *found = search.matches() ? search.matches()->size() : -1;
    return seconds;
}

std::unique_ptr<pm::RecordingSearch> freshSearch()
{
    auto search = std::make_unique<pm::RecordingSearch>(library(), 0);
    if (!waitFor([&] { return search->searchCount() == 1; }))
        std::abort();
    return search;
}

double childrenCPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double timedGrep()
{
    QProcess grep;
    grep.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    grep.setProcessEnvironment(environment);
    const auto begin = Clock::now();
    grep.start(QStringLiteral("grep"), {QStringLiteral("-ril"), QString::fromLatin1(kRareWord), corpus().dir.path()});
    if (!grep.waitForFinished(-1) || grep.exitCode() != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// grep and the first query take turns, so both see the same state of the caches and the machine.
void firstQueryAgainstGrep(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const double grepCPUBefore = childrenCPUSeconds();
        const double grepSeconds = timedGrep();
        if (grepSeconds < 0)
            state.SkipWithError("grep failed");
        g_grepCPU.total += childrenCPUSeconds() - grepCPUBefore;
        ++g_grepCPU.runs;
        g_grep.total += grepSeconds;
        ++g_grep.runs;
        auto search = freshSearch();
        state.ResumeTiming();
        qsizetype found = 0;
        const double cpuBefore = pm::bench::cpuSeconds();
        g_first.total += timedSearch(*search, kRareWord, &found);
        ++g_first.runs;
        g_firstCPU.total += pm::bench::cpuSeconds() - cpuBefore;
        ++g_firstCPU.runs;
        if (found != kTranscripts / 100)
            state.SkipWithError("wrong number of matches");
    }
}

void repeatedQuery(benchmark::State& state)
{
    static const auto search = [] {
        auto made = freshSearch();
        qsizetype found = 0;
        timedSearch(*made, "warm up", &found);
        return made;
    }();
    static int index = 0;   // the text must differ from the last one, across runs too
    for (auto _ : state) {
        qsizetype found = 0;
        const QString text = QString::fromUtf8(kRepeatedQueries[index++ % std::size(kRepeatedQueries)]);
        g_repeated.total += timedSearch(*search, text, &found);
        ++g_repeated.runs;
        if (found <= 0)
            state.SkipWithError("no match");
    }
}

} // namespace

BENCHMARK(firstQueryAgainstGrep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(repeatedQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    pm::MainQueue::markMainThread();
    std::printf("corpus: %d transcripts, %.1f MB\n", kTranscripts, double(corpus().bytes) / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("grep -ril: %.1f ms; first query: %.1f ms (%.2f x grep); repeated query: %.1f ms\n",
                g_grep.mean() * 1e3, g_first.mean() * 1e3, g_first.mean() / g_grep.mean(), g_repeated.mean() * 1e3);
    std::printf("CPU time: grep -ril %.1f ms; first query %.1f ms (%.2f x grep)\n", g_grepCPU.mean() * 1e3,
                g_firstCPU.mean() * 1e3, g_firstCPU.mean() / g_grepCPU.mean());
    return 0;
}
