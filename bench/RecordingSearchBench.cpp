// Searching 10,000 transcripts (about 50 MB) for a word few of them hold, alone and with one
// transcript of 200 MB besides: the first query (every transcript read and prepared), taking
// turns with `grep -ril WORD DIR` over the same files (run directly, on the cores this process
// may use: start it under `taskset` to pin both), repeated queries (what the search keeps in
// memory), and the resident memory the search holds after its first query and at its peak.
// The machine's load is printed at the start and the end. Sizes are times the run's scale.

#include "Library/RecordingLibrarySeams.h"
#include "Library/RecordingSearch.h"

#include "BenchScale.h"
#include "BenchTiming.h"
#include "ProcessCPU.h"
#include "ResidentMemory.h"

#include "Core/NotificationCenter.h"
#include "Foundation/MainQueue.h"
#include "Core/ParleyminderAddresses.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

const int kTranscripts = int(pm::bench::scale()) * 10000;
constexpr int kLinesPerTranscript = 46;
const qint64 kLargeTranscriptBytes = pm::bench::scale() * (qint64(200) << 20);
using Clock = std::chrono::steady_clock;

using pm::bench::Timing;

// The figures of one case: without or with the large transcript.
struct Figures {
    Timing first;
    Timing repeated;
    Timing grep;
    // CPU seconds, which a busy machine sways less than the wall clock.
    Timing firstCPU;
    Timing grepCPU;
    // Resident kilobytes the search holds once its first query is done, and at most during it,
    // over what the process held before the search was made.
    Timing heldKB;
    Timing peakKB;
};
Figures g_figures[2];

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

// The large transcript, in a folder of its own that grep searches besides the corpus's.
struct LargeTranscript {
    QTemporaryDir dir;
    pm::RecordingLibrary::Item item;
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

// The same kind of lines as the small ones, the rare word once, in the last line, so that
// grep -l and the search both read all of it.
LargeTranscript& largeTranscript()
{
    static LargeTranscript made = [] {
        LargeTranscript large;
        std::mt19937 random(7);
        const QDateTime date(QDate(2027, 6, 1), QTime(9, 0));
        const QString base = large.dir.filePath(date.toString("yyyy-MM-dd HH.mm") + QString(" All-day workshop"));
        QFile file(base + ".txt");
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        for (int part = 0; large.bytes < kLargeTranscriptBytes; ++part)
            large.bytes += file.write(transcriptText(part * 100 + 1, random));
        large.bytes += file.write(QByteArray("[23:59:00] Speaker 1: ") + kRareWord + ".\n");
        large.item.url = base + ".m4a";
        large.item.title = QString("All-day workshop");
        large.item.date = date;
        large.item.transcriptModified = date;
        return large;
    }();
    return made;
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

QList<pm::RecordingLibrary::Item> items(bool large)
{
    QList<pm::RecordingLibrary::Item> listed = corpus().items;
    if (large)
        listed.prepend(largeTranscript().item);
    return listed;
}

pm::RecordingLibrary& library(bool large)
{
    static pm::NotificationCenter center;
    static pm::RecordingLibrary* made[2] = {};
    if (!made[large]) {
        pm::RecordingLibrary::Seams seams = pm::RecordingLibrary::Seams::production();
        const QList<pm::RecordingLibrary::Item> listed = items(large);
        seams.list = [listed](const QString&) {
            return pm::RecordingLibrary::Listing{pm::RecordingLibrary::Status::ready(), listed};
        };
        seams.readDuration = [](const QString&) { return std::optional<double>(); };
        seams.notifications = &center;
        auto* lib = new pm::RecordingLibrary(corpus().dir.path(), 0.5, seams);
        lib->refresh();
        if (!waitFor([lib, &listed] { return lib->items().size() == listed.size(); }))
            std::abort();
        made[large] = lib;
    }
    return *made[large];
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

std::unique_ptr<pm::RecordingSearch> freshSearch(bool large)
{
    auto search = std::make_unique<pm::RecordingSearch>(library(large), 0);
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

double timedGrep(bool large)
{
    QProcess grep;
    grep.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    grep.setProcessEnvironment(environment);
    const auto begin = Clock::now();
    QStringList arguments = {QStringLiteral("-ril"), QString::fromLatin1(kRareWord), corpus().dir.path()};
    if (large)
        arguments.append(largeTranscript().dir.path());
    grep.start(QStringLiteral("grep"), arguments);
    if (!grep.waitForFinished(-1) || grep.exitCode() != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// grep and the first query take turns, so both see the same state of the caches and the machine.
void firstQueryAgainstGrep(benchmark::State& state, bool large)
{
    Figures& figures = g_figures[large];
    const qsizetype expected = kTranscripts / 100 + (large ? 1 : 0);
    for (auto _ : state) {
        state.PauseTiming();
        const double grepCPUBefore = childrenCPUSeconds();
        const double grepSeconds = timedGrep(large);
        if (grepSeconds < 0)
            state.SkipWithError("grep failed");
        figures.grepCPU.total += childrenCPUSeconds() - grepCPUBefore;
        ++figures.grepCPU.runs;
        figures.grep.total += grepSeconds;
        ++figures.grep.runs;
        const qint64 residentBefore = pm::bench::statusKB("VmRSS");
        pm::bench::resetPeak();
        auto search = freshSearch(large);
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
        if (found != expected)
            state.SkipWithError("wrong number of matches");
        search.reset();
        state.ResumeTiming();
    }
}

void repeatedQuery(benchmark::State& state, bool large)
{
    static std::unique_ptr<pm::RecordingSearch> searches[2];
    if (!searches[large]) {
        searches[large] = freshSearch(large);
        qsizetype found = 0;
        timedSearch(*searches[large], "warm up", &found);
    }
    static int index = 0;   // the text must differ from the last one, across runs too
    for (auto _ : state) {
        qsizetype found = 0;
        const QString text = QString::fromUtf8(kRepeatedQueries[index++ % std::size(kRepeatedQueries)]);
        g_figures[large].repeated.total += timedSearch(*searches[large], text, &found);
        ++g_figures[large].repeated.runs;
        if (found <= 0)
            state.SkipWithError("no match");
    }
    searches[large].reset();
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unknown");
}

void printFigures(const char* name, const Figures& figures, qint64 largestFileBytes)
{
    std::printf("%s\n", name);
    std::printf("  grep -ril: %.1f ms; first query: %.1f ms (%.2f x grep; the target is at most 1)\n",
                figures.grep.mean() * 1e3, figures.first.mean() * 1e3, figures.first.mean() / figures.grep.mean());
    std::printf("  CPU time: grep -ril %.1f ms; first query %.1f ms (%.2f x grep; the target is at most 1.2)\n",
                figures.grepCPU.mean() * 1e3, figures.firstCPU.mean() * 1e3,
                figures.firstCPU.mean() / figures.grepCPU.mean());
    std::printf("  repeated query: %.1f ms (the target is under 10)\n", figures.repeated.mean() * 1e3);
    std::printf("  memory held after the first query: %.1f MB, at its peak: %.1f MB (the largest file: %.3f MB)\n",
                figures.heldKB.mean() / 1024, figures.peakKB.mean() / 1024, double(largestFileBytes) / (1 << 20));
}

} // namespace

BENCHMARK_CAPTURE(firstQueryAgainstGrep, small, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(repeatedQuery, small, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(firstQueryAgainstGrep, large, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK_CAPTURE(repeatedQuery, large, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    pm::MainQueue::markMainThread();
    std::printf("load average at the start: %s\n", loadAverage().constData());
    std::printf("corpus: %d transcripts, %.1f MB\n", kTranscripts, double(corpus().bytes) / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("load average at the end: %s\n", loadAverage().constData());
    qint64 largestSmall = 0;
    for (const pm::RecordingLibrary::Item& item : corpus().items)
        largestSmall = std::max(largestSmall, QFileInfo(item.transcriptURL()).size());
    const std::string small = std::to_string(kTranscripts) + " transcripts";
    const std::string large = small + " and one of " + std::to_string(kLargeTranscriptBytes >> 20) + " MiB:";
    if (g_figures[false].first.runs)
        printFigures((small + ":").c_str(), g_figures[false], largestSmall);
    if (g_figures[true].first.runs)
        printFigures(large.c_str(), g_figures[true], largeTranscript().bytes);
    return 0;
}
