// Uploads a 200 MB slice through GeminiClient::upload to the fake Gemini on a loopback
// server and, in the same run, the same file with `curl -s -X POST -T` to the fake's upload
// address. Each upload gets a server process of its own (this program run with --serve),
// so that what the server buffers never counts in this process's resident memory, which
// grows by the client's own buffers only.

#include "BenchTiming.h"
#include "ResidentMemory.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Support/FakeGeminiServer.h"
#include "Transcription/GeminiClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr qint64 kFrames = 100'000'000;  // 16-bit mono WAV: 200 MB
constexpr qint64 kChunk = 65536;
const QString kKey = QStringLiteral("bench-key");

using pm::bench::Timing;
using pm::bench::resetPeak;
using pm::bench::statusKB;

Timing g_client;
Timing g_curl;
qint64 g_peakGrowthKB = 0;
QString g_self;
QString g_slice;

QString writeSlice(const QDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("slice.wav"));
    pm::AudioFileWriter writer = pm::AudioFileWriter::create(
        path, {.container = pm::AudioEncoding::Container::wav, .sampleRate = 16000, .channels = 1, .bitsPerSample = 16});
    std::vector<float> samples(kChunk);
    for (qint64 written = 0; written < kFrames; written += kChunk) {
        for (qint64 i = 0; i < kChunk; ++i)
            samples[size_t(i)] = float((written + i) % 200 - 100) / 400.0f;
        writer.append(samples.data(), std::min(kChunk, kFrames - written));
    }
    writer.finish();
    return path;
}

// One fresh server process; its API origin is the first line it prints.
struct Server {
    Server()
    {
        process.start(g_self, {QStringLiteral("--serve")});
        if (!process.waitForStarted() || !process.waitForReadyRead(30000))
            std::abort();
        origin = QString::fromLatin1(process.readLine().trimmed());
        port = QUrl(origin).port();
    }
    ~Server()
    {
        process.closeWriteChannel();
        process.waitForFinished(30000);
    }

    pm::CurlTransport::Options transportOptions() const
    {
        pm::CurlTransport::Options options;
        options.connectTo = {QStringLiteral("localhost:%1:127.0.0.1:%1").arg(port)};
        return options;
    }

    QProcess process;
    QString origin;
    int port = 0;
};

void geminiClientUpload(benchmark::State& state)
{
    for (auto _ : state) {
        const Server server;
        pm::NetworkPathWatch watch;
        const auto transport = std::make_shared<pm::CurlTransport>(server.transportOptions(), nullptr, &watch);
        const pm::GeminiClient client({.baseURL = QUrl(server.origin), .token = kKey, .transport = transport},
                                      pm::SliceFormat::wavMono16k, nullptr);
        resetPeak();
        const qint64 before = statusKB("VmRSS");
        const double seconds = pm::bench::seconds([&] {
            if (client.upload(g_slice, QStringLiteral("Benchmark")).state != QLatin1String("ACTIVE"))
                state.SkipWithError("the upload wasn't taken");
        });
        g_peakGrowthKB = std::max(g_peakGrowthKB, statusKB("VmHWM") - before);
        state.SetIterationTime(seconds);
        g_client.total += seconds;
        ++g_client.runs;
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_slice).size());
}

void curlCommandUpload(benchmark::State& state)
{
    for (auto _ : state) {
        const Server server;
        const QString address = QStringLiteral("http://localhost:%1/uploads/1").arg(server.port);
        const QByteArray command = "curl -s -o /dev/null -X POST -T '" + QFile::encodeName(g_slice)
            + "' -H 'Expect:' -H 'X-Goog-Upload-Command: upload, finalize' -H 'X-Goog-Upload-Offset: 0'"
              " --connect-to localhost:"
            + QByteArray::number(server.port) + ":127.0.0.1:" + QByteArray::number(server.port) + ' '
            + address.toUtf8();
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

// The server side: a fake Gemini on a loopback server until standard input closes.
int serve()
{
    // Uploads are put in files before they are read as audio: memory, where it is free.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    pm::test::FakeGeminiServer server(kKey);
    std::printf("%s\n", qPrintable(server.apiOrigin()));
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

BENCHMARK(curlCommandUpload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(geminiClientUpload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--serve")
        return serve();
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        qunsetenv(name);
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    const QTemporaryDir folder;
    g_slice = writeSlice(QDir(folder.path()));
    std::printf("slice: %.0f MB\n", double(QFileInfo(g_slice).size()) / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("curl -X POST -T: %.0f ms; GeminiClient::upload: %.0f ms (%.2f x curl, target 1.3); resident memory "
                "grew by at most %.1f MB during an upload (target under 16)\n",
                g_curl.mean() * 1e3, g_client.mean() * 1e3, g_client.mean() / g_curl.mean(), double(g_peakGrowthKB) / 1024);
    return 0;
}
