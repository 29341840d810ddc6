// The transcript view over a three-hour transcript of 4,000 timed lines with speakers,
// offscreen: from the transcript to a shown, painted view; one playback update that moves the
// highlight to the next line; and three search terms highlighted over the whole text, until
// every match is found.
// No program a user would otherwise run shows a transcript this way, so nothing runs beside it.
// Run with QT_QPA_PLATFORM=offscreen.

#include "EventLoopTurns.h"
#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "QtBenchMain.h"
#include "Transcription/Transcript.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSegments = 4000;
constexpr double kLength = 3 * 3600;

pm::Transcript longTranscript()
{
    pm::Transcript transcript;
    transcript.header = {QStringLiteral("2025-03-04 10.30 Planning offsite"), QStringLiteral("Model: Gemini 2.5 Flash")};
    for (int i = 0; i < kSegments; ++i)
        transcript.segments.append({kLength * i / kSegments, QStringLiteral("Speaker %1").arg(i % 4 + 1),
                                    QStringLiteral("Line %1: everyone agrees the café budget for the quarter stays "
                                                   "where it was, and the roadmap moves on to the next milestone.")
                                        .arg(i)});
    transcript.footer = pm::Transcript::signature();
    return transcript;
}

void BM_ShowTranscript(benchmark::State& state)
{
    const pm::Transcript transcript = longTranscript();
    for (auto _ : state) {
        pm::RecordingTranscriptView view{{}};
        view.resize(900, 700);
        view.show();
        view.update(transcript, std::nullopt, {});
        view.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ShowTranscript)->Unit(benchmark::kMillisecond);

void BM_FollowPlayback(benchmark::State& state)
{
    const pm::Transcript transcript = longTranscript();
    pm::RecordingTranscriptView view{{}};
    view.resize(900, 700);
    view.show();
    view.update(transcript, 0.0, {});
    QCoreApplication::processEvents();
    int segment = 0;
    const double step = kLength / kSegments;
    for (auto _ : state) {
        segment = (segment + 1) % kSegments;
        view.update(transcript, step * segment + step / 2, {});
        benchmark::DoNotOptimize(view.playing());
    }
}
BENCHMARK(BM_FollowPlayback)->Unit(benchmark::kMicrosecond);

void BM_HighlightThreeTerms(benchmark::State& state)
{
    const pm::Transcript transcript = longTranscript();
    pm::RecordingTranscriptView view{{}};
    view.resize(900, 700);
    view.show();
    view.update(transcript, std::nullopt, {});
    QCoreApplication::processEvents();
    const QStringList terms[] = {{QStringLiteral("EVERYONE"), QStringLiteral("cafe"), QStringLiteral("roadmap")},
                                 {QStringLiteral("budget"), QStringLiteral("quarter"), QStringLiteral("milestone")}};
    int turn = 0;
    for (auto _ : state) {
        view.update(transcript, std::nullopt, terms[turn++ % 2]);
        // A text this long is searched a slice per turn.
        pm::bench::turnUntil([&] { return !view.matches().isEmpty(); });
        benchmark::DoNotOptimize(view.matches().size());
    }
}
BENCHMARK(BM_HighlightThreeTerms)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks<QApplication>(argc, argv);
    return 0;
}
