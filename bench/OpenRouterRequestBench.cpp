// Sends one 562.5 s FLAC slice (about 9 MB) through OpenRouterSpeechEngine and CurlTransport
// to a loopback server that answers at once and, in the same run, the same request body with
// `curl -s -X POST --data-binary @body.json`: the engine's Base64 and JSON are in its time.

#include "BenchTiming.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Platform/UserDefaults.h"
#include "Support/LoopbackServer.h"
#include "Transcription/OpenRouterSpeechEngine.h"
#include "Transcription/OpenRouterTranscriptionRequest.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "Platform/UserDefaultsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Times one speech request made by the engine against the same upload made by the curl command.
// Main writes the FLAC slice and the JSON body to a temporary folder, starts the loopback server
// and publishes all three through file-level variables before the benchmarks run. The engine
// starts from the slice and builds its request each time, while curl sends the finished body from
// disk. Each benchmark adds its seconds to its own total, from which main prints the means and
// their ratio.
constexpr int kRate = 16000;
constexpr double kSeconds = 562.5;
const QString kModel = QStringLiteral("bench/whisper");

using pm::bench::Timing;

Timing g_engine;
Timing g_curl;
QString g_slice;
QString g_body;
// Points to a local of main, so it is valid only while main runs the benchmarks.
pm::LoopbackServer* g_server = nullptr;

// Faint noise over a slow ramp, so that FLAC keeps about half of the raw 16-bit samples.
QString writeSlice(const QDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("slice.flac"));
    pm::AudioFileWriter writer = pm::AudioFileWriter::create(
        path, {.container = pm::AudioEncoding::Container::flac, .sampleRate = kRate, .channels = 1, .bitsPerSample = 16});
    std::vector<float> samples(kRate);
    quint32 state = 1;
    // Each turn appends half a second, despite the counter's name: 562.5 * 2 gives 1,125 turns of
    // 8,000 samples, 9,000,000 in all. Counting in halves is what lets the length end on .5.
    for (qint64 second = 0; second < qint64(kSeconds * 2); ++second) {
        for (size_t i = 0; i < samples.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly and scale to 0 up to 1, giving noise within
            // 0.0025 of zero. The ramp climbs from 0 to just under 0.2 every 400 samples; 8,000 is
            // a multiple of 400, so it runs on evenly from one append to the next.
            samples[i] = float(state >> 8) * 0x1p-24f * 0.005f - 0.0025f + 0.2f * float((i % 400)) / 400.0f;
        }
        writer.append(samples.data(), kRate / 2);
    }
    writer.finish();
    return path;
}

// Shared by the engine's call and by the body main writes for curl. Changing the options in only
// one of the two places would make the uploads differ.
pm::TranscriptionOptions plainOptions()
{
    pm::TranscriptionOptions options;
    options.model = {pm::Route::openRouter, kModel};
    options.diarization = false;
    options.wordTimestamps = false;
    return options;
}

// Lists FLAC as the one format, matching the slice. Like the options, it serves both the engine
// and the prepared body.
pm::SpeechModel flacModel()
{
    pm::SpeechModel entry;
    entry.formats = QStringList{QStringLiteral("flac")};
    entry.timestamps = pm::SpeechModel::Timestamps::none;
    return entry;
}

void engineRequest(benchmark::State& state)
{
    pm::SpeechOptionRefusals refusals(pm::UserDefaults::suite(QStringLiteral("bench.openrouter")));
    pm::NetworkPathWatch watch;
    pm::EngineConnection connection{
        .baseURL = g_server->url(QStringLiteral("/api/v1/")),
        .token = QStringLiteral("bench-key"),
        .transport = std::make_shared<pm::CurlTransport>(pm::CurlTransport::Options(), nullptr, &watch)};
    pm::OpenRouterSpeechEngine engine(std::move(connection), {kModel, flacModel(), QStringLiteral("OpenRouter")},
                                      refusals);
    const pm::SpeechReport report{[](const pm::SpeechStatus&) {}, {}};
    for (auto _ : state) {
        const double seconds = pm::bench::seconds([&] {
            // "ok" is the text in the server's fixed answer, so a match shows that the reply came
            // back and was parsed. That parsing is part of the time.
            if (engine.transcribe(g_slice, QStringLiteral("part"), plainOptions(), report).text != QLatin1String("ok"))
                state.SkipWithError("the answer wasn't read");
        });
        // With UseManualTime the library knows only the time handed over here, so every iteration
        // has to set it.
        state.SetIterationTime(seconds);
        g_engine.total += seconds;
        ++g_engine.runs;
    }
    // Both benchmarks count the size of the slice, not of the larger Base64 body, so their
    // throughput figures can be compared directly.
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_slice).size());
}

void curlCommandRequest(benchmark::State& state)
{
    // Without "Expect:" curl waits a second for a 100 Continue the server never sends.
    const QByteArray command = "curl -s -o /dev/null -X POST -H 'Expect:' -H 'Content-Type: application/json' --data-binary '@"
        + QFile::encodeName(g_body) + "' " + g_server->url(QStringLiteral("/api/v1/audio/transcriptions")).toEncoded();
    for (auto _ : state) {
        const double seconds = pm::bench::seconds([&] {
            if (std::system(command.constData()) != 0)
                state.SkipWithError("curl failed");
        });
        state.SetIterationTime(seconds);
        g_curl.total += seconds;
        ++g_curl.runs;
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_slice).size());
}

} // namespace

// The fixed count gives each side ten uploads, so both means rest on the same number of runs.
BENCHMARK(curlCommandRequest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(engineRequest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char** argv)
{
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        qunsetenv(name);
    QCoreApplication app(argc, argv);
    const pm::UserDefaultsStore defaults;
    const QTemporaryDir folder;
    // The refusals store writes its defaults here, never into the user's settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    g_slice = writeSlice(QDir(folder.path()));

    QFile slice(g_slice);
    if (!slice.open(QIODevice::ReadOnly))
        return 1;
    pm::SpeechAbilities abilities = pm::SpeechAbilities::openRouter(flacModel(), {});
    // Built from the same model, options and abilities source as the engine's request, so that
    // curl uploads what the engine would send.
    const pm::OpenRouterTranscriptionRequest request(kModel, abilities.format, plainOptions(), abilities);
    g_body = folder.filePath(QStringLiteral("body.json"));
    QFile body(g_body);
    if (!body.open(QIODevice::WriteOnly) || body.write(request.body(slice.readAll())) < 0)
        return 1;
    // Closing flushes what is still buffered; the size printed next and curl's reading both need
    // the whole file on disk.
    body.close();
    std::printf("slice: %.1f MB, body: %.1f MB\n", double(QFileInfo(g_slice).size()) / 1e6,
                double(QFileInfo(g_body).size()) / 1e6);

    pm::LoopbackServer server(
        [](const pm::LoopbackServer::Request&) { return pm::LoopbackServer::reply(200, R"({"text":"ok"})"); });
    // Must be set before the benchmarks run, since both take their address from it.
    g_server = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("curl --data-binary: %.0f ms; OpenRouterSpeechEngine: %.0f ms (%.2f x curl, target at most 1.5)\n",
                g_curl.mean() * 1e3, g_engine.mean() * 1e3, g_engine.mean() / g_curl.mean());
    return 0;
}
