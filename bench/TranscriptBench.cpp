// Reading and writing a ten-hour transcript: one line every three seconds, four
// speakers, sentences of ordinary length.

#include "Transcription/Transcript.h"

#include <benchmark/benchmark.h>

namespace {

pm::Transcript tenHours()
{
    const QStringList sentences{
        QStringLiteral("We looked at the budgets for the second quarter and they are far better than expected."),
        QStringLiteral("Right, so hiring can start in June if the numbers hold."),
        QStringLiteral("Können wir das nächste Woche noch einmal besprechen?"),
        QStringLiteral("I think the café on the corner would work for the off-site, honestly."),
        QStringLiteral("Okay."),
    };
    pm::Transcript transcript;
    transcript.header = {QStringLiteral("2026-09-26 14.03 Quarterly planning"),
                         pm::Transcript::signature() + QStringLiteral(" and Gemini 3.5 Transcribe via Google Gemini \u00B7 26 Sep 2026 \u00B7 10 h"),
                         QStringLiteral("Attendees: Ann <ann@example.org> \u00B7 Bob <bob@example.org>")};
    transcript.footer = pm::Transcript::signature();
    // 12,000 lines, 3 s apart, make 36,000 s. Four speakers against five sentences repeat the same
    // pairing only after 20 lines, and neighbouring lines never share a speaker.
    for (int i = 0; i < 12000; ++i) {
        transcript.segments.append(pm::Transcript::Segment{
            double(i * 3), QStringLiteral("Speaker %1").arg(i % 4 + 1), sentences[i % sentences.size()]});
    }
    return transcript;
}

void parseTenHours(benchmark::State& state)
{
    // The input is render()'s own output, made before the loop, so only parsing is timed and both
    // benchmarks work on the same document.
    const QString text = tenHours().render();
    for (auto _ : state)
        benchmark::DoNotOptimize(pm::Transcript::parse(text));
    // Throughput is counted in UTF-8 bytes, since a QString holds UTF-16 and its length would
    // miscount "café" or "Können".
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

void renderTenHours(benchmark::State& state)
{
    const pm::Transcript transcript = tenHours();
    // Measured once ahead of the loop, because the extra render and conversion would otherwise be
    // part of the time.
    const qsizetype bytes = transcript.render().toUtf8().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(transcript.render());
    state.SetBytesProcessed(state.iterations() * bytes);
}

} // namespace

BENCHMARK(parseTenHours)->Unit(benchmark::kMillisecond);
BENCHMARK(renderTenHours)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
