// Searching libraries shaped like real ones, each against `grep -ril WORD DIR...` over the same
// files, taking turns (grep runs directly, on the cores this process may use: start it under
// `taskset` to pin both). The cases: 10,000 transcripts (about 50 MB) with one of 200 MB of
// the same shape (RealisticTranscripts), the same with one of 200 MB of numbered lines
// (HostileTranscripts), and 100 of 2 MB. For each: the first query (every transcript read and
// prepared) in wall and CPU time, the resident memory the search holds after it and at its
// peak, where the process stands once the search is let go of, and the slowest of 20 repeated
// queries (from what the search keeps, and what it reads again). The machine's load is printed
// at the start and the end. Sizes are times the run's scale.

#include "Library/RecordingLibrarySeams.h"
#include "Library/RecordingSearch.h"

#include "BenchScale.h"
#include "BenchTiming.h"
#include "HostileTranscripts.h"
#include "ProcessCPU.h"
#include "RealisticTranscripts.h"
#include "ResidentMemory.h"

#include "Core/NotificationCenter.h"
#include "Core/ParleyminderAddresses.h"
#include "Foundation/BackgroundRelease.h"
#include "Foundation/MainQueue.h"
#include "Library/SearchSignature.h"
#include "Library/SearchText.h"
#include <QBuffer>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using pm::bench::Timing;

const qint64 kScale = pm::bench::scale();
const int kSmallTranscripts = int(kScale) * 10000;
const qint64 kLargeBytes = kScale * (qint64(200) << 20);
const qint64 kMediumBytes = kScale * (qint64(2) << 20);
constexpr int kMediumTranscripts = 100;

// Planted in the last line of the transcripts that should match, so that grep -l and the
// search both read all of every transcript.
const char kRareWord[] = "zanzibar";
const QByteArray kPlanted = QByteArray(kRareWord) + " kilimanjaro";
// None holds the terms of the one before: each goes through the whole library again.
const char* const kRepeatedQueries[] = {"Zanzibar", "KILIMANJARO", "zanzíbar", "Kilimanjaro"};
constexpr int kRepeats = 20;

enum CaseKind { wide, numbered, medium, kCases };
const char* const kCaseNames[] = {
    "10,000 transcripts and one of 200 MB of the same shape",
    "10,000 transcripts and one of 200 MB of numbered lines",
    "100 transcripts of 2 MB",
};

// The figures of one case.
struct Figures {
    Timing first;
    Timing grep;
    // CPU seconds, which a busy machine sways less than the wall clock.
    Timing firstCPU;
    Timing grepCPU;
    // Resident kilobytes over what the process held before the search was made: once its first
    // query is done, at most during it, and once the search is let go of.
    Timing heldKB;
    Timing peakKB;
    Timing afterKB;
    double slowestRepeat = 0;
    Timing repeated;
};
Figures g_figures[kCases];

struct Library {
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QList<pm::RecordingLibrary::Item> items;
    qint64 bytes = 0;
    qint64 largest = 0;
    qsizetype expected = 0;
};

const QByteArray& site()
{
    static const QByteArray address = pm::ParleyminderAddresses::siteURL().toUtf8();
    return address;
}

// A transcript in `dir` written by `write`, listed as the newest of `library`.
template <typename Write>
void addTranscript(Library& library, QTemporaryDir& dir, const QDateTime& date, const QString& title,
                   bool planted, const Write& write)
{
    const QString base = dir.filePath(date.toString("yyyy-MM-dd HH.mm ") + title);
    QFile file(base + ".txt");
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    write(file);
    const qint64 size = file.size();
    library.bytes += size;
    library.largest = std::max(library.largest, size);
    library.expected += planted ? 1 : 0;
    pm::RecordingLibrary::Item item;
    item.url = base + ".m4a";
    item.title = title;
    item.date = date;
    item.transcriptModified = date;
    library.items.prepend(item);
}

QTemporaryDir& newDir(Library& library)
{
    library.dirs.push_back(std::make_unique<QTemporaryDir>());
    return *library.dirs.back();
}

// The 10,000 small transcripts of about 5 KB, each in one language; one in a hundred planted.
void addSmallTranscripts(Library& library, pm::bench::RealisticTranscripts& words)
{
    QTemporaryDir& dir = newDir(library);
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
    for (int index = 0; index < kSmallTranscripts; ++index) {
        const bool planted = index % 100 == 7;
        addTranscript(library, dir, start.addSecs(qint64(index) * 3600), QString("Call %1").arg(index), planted,
                      [&](QIODevice& file) {
                          words.write(file, 2000 + (index * 7919) % 6000, words.language(index), site(),
                                      planted ? kPlanted : QByteArray());
                      });
    }
}

Library& library(CaseKind kind)
{
    static std::unique_ptr<Library> made[kCases];
    if (made[kind])
        return *made[kind];
    made[kind] = std::make_unique<Library>();
    Library& library = *made[kind];
    pm::bench::RealisticTranscripts words(unsigned(7 + kind));
    const QDateTime late(QDate(2027, 6, 1), QTime(9, 0));
    switch (kind) {
    case wide:
        addSmallTranscripts(library, words);
        addTranscript(library, newDir(library), late, "All-day workshop", true, [&](QIODevice& file) {
            words.write(file, kLargeBytes, 1, site(), kPlanted);
        });
        break;
    case numbered:
        addSmallTranscripts(library, words);
        addTranscript(library, newDir(library), late, "Hostile meeting", true, [](QIODevice& file) {
            pm::bench::writeHostileTranscript(file, pm::bench::HostileTranscript::huge);
            file.write("[99:00:00] Speaker 1: " + kPlanted + ".\n");
        });
        break;
    case medium: {
        QTemporaryDir& dir = newDir(library);
        for (int index = 0; index < kMediumTranscripts; ++index) {
            const bool planted = index % 10 == 3;
            addTranscript(library, dir, late.addDays(index), QString("Workshop %1").arg(index), planted,
                          [&](QIODevice& file) {
                              words.write(file, kMediumBytes, words.language(index), site(),
                                          planted ? kPlanted : QByteArray());
                          });
        }
        break;
    }
    case kCases:
        std::abort();
    }
    return library;
}

// Sleeps in the event loop between events, as the window does: a loop that polls would take
// one of the cores the search and grep are pinned to. The timer only wakes it to see the deadline.
bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(600000);
    QTimer wake;
    wake.start(100);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

pm::RecordingLibrary& recordingLibrary(CaseKind kind)
{
    static pm::NotificationCenter center;
    static pm::RecordingLibrary* made[kCases] = {};
    if (!made[kind]) {
        pm::RecordingLibrary::Seams seams = pm::RecordingLibrary::Seams::production();
        const QList<pm::RecordingLibrary::Item> listed = library(kind).items;
        seams.list = [listed](const QString&) {
            return pm::RecordingLibrary::Listing{pm::RecordingLibrary::Status::ready(), listed};
        };
        seams.readDuration = [](const QString&) { return std::optional<double>(); };
        seams.notifications = &center;
        auto* made_ = new pm::RecordingLibrary(library(kind).dirs.front()->path(), 0.5, seams);
        made_->refresh();
        if (!waitFor([made_, &listed] { return made_->items().size() == listed.size(); }))
            std::abort();
        made[kind] = made_;
    }
    return *made[kind];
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

std::unique_ptr<pm::RecordingSearch> freshSearch(CaseKind kind)
{
    auto search = std::make_unique<pm::RecordingSearch>(recordingLibrary(kind), 0);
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

// grep's wall seconds, and its CPU seconds added to `cpu`; -1 when it fails or finds another count.
double timedGrep(CaseKind kind, Timing& cpu)
{
    QProcess grep;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    grep.setProcessEnvironment(environment);
    QStringList arguments = {QStringLiteral("-ril"), QString::fromLatin1(kRareWord)};
    for (const auto& dir : library(kind).dirs)
        arguments.append(dir->path());
    const double cpuBefore = childrenCPUSeconds();
    const auto begin = Clock::now();
    grep.start(QStringLiteral("grep"), arguments);
    if (!grep.waitForFinished(-1) || grep.exitCode() != 0)
        return -1;
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    cpu.total += childrenCPUSeconds() - cpuBefore;
    ++cpu.runs;
    if (grep.readAllStandardOutput().count('\n') != library(kind).expected)
        return -1;
    return seconds;
}

// grep and the first query take turns, so both see the same state of the caches and the machine.
void firstQueryAgainstGrep(benchmark::State& state, CaseKind kind)
{
    Figures& figures = g_figures[kind];
    for (auto _ : state) {
        state.PauseTiming();
        const double grepSeconds = timedGrep(kind, figures.grepCPU);
        if (grepSeconds < 0)
            state.SkipWithError("grep failed");
        figures.grep.total += grepSeconds;
        ++figures.grep.runs;
        const qint64 residentBefore = pm::bench::statusKB("VmRSS");
        pm::bench::resetPeak();
        auto search = freshSearch(kind);
        state.ResumeTiming();
        qsizetype found = 0;
        const double cpuBefore = pm::bench::cpuSeconds();
        figures.first.total += timedSearch(*search, kRareWord, &found);
        ++figures.first.runs;
        figures.firstCPU.total += pm::bench::cpuSeconds() - cpuBefore;
        ++figures.firstCPU.runs;
        state.PauseTiming();
        figures.heldKB.total += double(pm::bench::statusKB("VmRSS") - residentBefore);
        ++figures.heldKB.runs;
        figures.peakKB.total += double(pm::bench::statusKB("VmHWM") - residentBefore);
        ++figures.peakKB.runs;
        if (found != library(kind).expected)
            state.SkipWithError("wrong number of matches");
        search.reset();
        // The search hands what it kept to the release thread, which frees in turn.
        std::atomic<bool> released{false};
        pm::BackgroundRelease::post([&released] { released = true; });
        if (!waitFor([&] { return released.load(); }))
            std::abort();
        figures.afterKB.total += double(pm::bench::statusKB("VmRSS") - residentBefore);
        ++figures.afterKB.runs;
        state.ResumeTiming();
    }
}

void repeatedQuery(benchmark::State& state, CaseKind kind)
{
    auto search = freshSearch(kind);
    qsizetype found = 0;
    timedSearch(*search, kRareWord, &found);
    int index = 0;
    Figures& figures = g_figures[kind];
    for (auto _ : state) {
        const QString text = QString::fromUtf8(kRepeatedQueries[index++ % std::size(kRepeatedQueries)]);
        const double seconds = timedSearch(*search, text, &found);
        figures.slowestRepeat = std::max(figures.slowestRepeat, seconds);
        figures.repeated.total += seconds;
        ++figures.repeated.runs;
        if (found != library(kind).expected)
            state.SkipWithError("wrong number of matches");
    }
}

// Preparing alone, in bytes a second: 16 MB of transcript in one language, as one piece of a
// large file is prepared.
void preparing(benchmark::State& state)
{
    pm::bench::RealisticTranscripts words(11);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    words.write(buffer, qint64(16) << 20, int(state.range(0)), site());
    const QByteArray text = buffer.data();
    for (auto _ : state) {
        const std::optional<QByteArrayView> prepared = pm::SearchText::prepareUTF8(text, site());
        if (!prepared)
            state.SkipWithError("not UTF-8");
        benchmark::DoNotOptimize(prepared->data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// Making the signature of 256 KB of prepared transcript, in bytes a second.
void signing(benchmark::State& state)
{
    pm::bench::RealisticTranscripts words(13);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    words.write(buffer, qint64(256) << 10, int(state.range(0)), site());
    const QByteArray prepared = pm::SearchText::prepareUTF8(buffer.data(), site())->toByteArray();
    for (auto _ : state) {
        const pm::SearchSignature signature(prepared);
        benchmark::DoNotOptimize(signature.size());
    }
    state.SetBytesProcessed(state.iterations() * prepared.size());
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unknown");
}

void printFigures(CaseKind kind)
{
    const Figures& figures = g_figures[kind];
    const Library& listed = library(kind);
    std::printf("%s (%lld files, %.1f MB, the largest %.1f MB):\n", kCaseNames[kind], qint64(listed.items.size()),
                double(listed.bytes) / 1e6, double(listed.largest) / 1e6);
    std::printf("  grep -ril: %.1f ms; first query: %.1f ms (%.2f x grep; the target is at most 1)\n",
                figures.grep.mean() * 1e3, figures.first.mean() * 1e3, figures.first.mean() / figures.grep.mean());
    std::printf("  CPU time: grep -ril %.1f ms; first query %.1f ms (%.2f x grep; the target is at most 1.2)\n",
                figures.grepCPU.mean() * 1e3, figures.firstCPU.mean() * 1e3,
                figures.firstCPU.mean() / figures.grepCPU.mean());
    std::printf("  repeated query: mean %.1f ms, slowest of %ld %.1f ms (%.2f x grep; the target is at most 0.5 "
                "where what is kept doesn't cover the library)\n",
                figures.repeated.mean() * 1e3, figures.repeated.runs, figures.slowestRepeat * 1e3,
                figures.slowestRepeat / figures.grep.mean());
    std::printf("  memory held after the first query: %.1f MB (%.3f of the text; the target is at most a quarter "
                "and 128 MB), at its peak: %.1f MB (%.2f x the largest file)\n",
                figures.heldKB.mean() / 1024, figures.heldKB.mean() * 1024 / double(listed.bytes),
                figures.peakKB.mean() / 1024, figures.peakKB.mean() * 1024 / double(listed.largest));
    std::printf("  once the search is let go of: %.1f MB over where the process stood before it (the target is "
                "at most 16)\n",
                figures.afterKB.mean() / 1024);
}

} // namespace

BENCHMARK(preparing)->DenseRange(0, pm::bench::RealisticTranscripts::kLanguages - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(signing)->DenseRange(0, pm::bench::RealisticTranscripts::kLanguages - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(firstQueryAgainstGrep, wide, wide)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK_CAPTURE(repeatedQuery, wide, wide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRepeats);
BENCHMARK_CAPTURE(firstQueryAgainstGrep, numbered, numbered)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK_CAPTURE(repeatedQuery, numbered, numbered)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRepeats);
BENCHMARK_CAPTURE(firstQueryAgainstGrep, medium, medium)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK_CAPTURE(repeatedQuery, medium, medium)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRepeats);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    pm::MainQueue::markMainThread();
    std::printf("load average at the start: %s\n", loadAverage().constData());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("load average at the end: %s\n", loadAverage().constData());
    for (int kind = 0; kind < kCases; ++kind) {
        if (g_figures[kind].first.runs)
            printFigures(CaseKind(kind));
    }
    return 0;
}
