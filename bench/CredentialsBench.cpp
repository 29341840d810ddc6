// Reading a saved key through the credential store against `secret-tool lookup` of the same
// item, in the same run (under scripts/keyring-harness.sh; skipped elsewhere); and a flush of
// 500 usage events to a loopback server against `curl --data-binary` posts of the same ten
// bodies, in the same run.

#include "Models/CredentialStore.h"
#include "Models/KeychainStorage.h"
#include "Models/Telemetry.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Platform/UserDefaults.h"

#include "BenchTiming.h"
#include "Foundation/MainQueue.h"
#include "Support/LoopbackServer.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kReads = 200;
constexpr int kEvents = 500;

using pm::bench::Timing;

// The library may call a benchmark function several times while it looks for an iteration count
// that fills MinTime. These totals and run counts grow across all those calls, so the printed
// means cover every iteration.
Timing g_storeReads;
Timing g_secretTool;
Timing g_flush;
Timing g_curl;

bool hasKeyring()
{
    // An unset variable reads as an empty string, so outside the harness this is false and the
    // keyring benchmarks skip themselves before touching any keyring.
    return qEnvironmentVariable("PM_KEYRING_HARNESS") == QLatin1String("1");
}

pm::LoopbackServer& server()
{
    // Started at the first call and kept until the program ends. Sharing one server matters:
    // curlPosts takes its bodies from the requests that flushFullQueue left here.
    static pm::LoopbackServer loopback([](const pm::LoopbackServer::Request&) {
        return pm::LoopbackServer::reply(202, "{}");
    });
    return loopback;
}

QString queuePath()
{
    // tempPath follows TMPDIR, which main points at a folder of this run. leaveFullQueue and
    // reporter both take the path from here, so the reporter finds the file just written.
    return QDir::tempPath() + QStringLiteral("/usage-events.json");
}

// The queue a busy week leaves: 500 transcription events, written as the reporter writes them.
void leaveFullQueue()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray array;
    for (int i = 0; i < kEvents; ++i) {
        // The times rise by a second from 500 seconds ago to one second ago, so no event lies in
        // the future. The seconds value cycles from 40 to 69, which keeps the events from being
        // identical.
        const pm::Telemetry::Event event{
            QStringLiteral("transcription"), now.addSecs(i - kEvents),
            {{"route", "openRouter"}, {"model", "openai/whisper-large-v3"}, {"outcome", "ok"}},
            {{"seconds", 40 + i % 30}, {"minutes", 12.5}}};
        array.append(event.json());
    }
    QFile file(queuePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(array).toJson(QJsonDocument::Compact)) <= 0)
        std::abort();
}

pm::Telemetry reporter(const std::shared_ptr<pm::HTTPTransport>& transport)
{
    // Call this after leaveFullQueue, so that the queue file is in place when the reporter is
    // made.
    return pm::Telemetry(server().url("/v1/events"), true, transport, queuePath(), [] { return true; },
                         pm::UserDefaults::suite(QStringLiteral("bench.telemetry")),
                         [](const QString&, const std::optional<QString>&) {});
}

void storeReads(benchmark::State& state)
{
    if (!hasKeyring()) {
        state.SkipWithError("no keyring: run under scripts/keyring-harness.sh");
        return;
    }
    const pm::CredentialStore store{std::make_shared<pm::KeychainStorage>(), {}};
    // Written before the timed loop, so only reads are measured and each of them has a key to
    // find.
    store.storage->write(QStringLiteral("sk-or-bench-key"), pm::Credential::openRouter);
    for (auto _ : state) {
        // One run is all 200 reads. secretToolLookups repeats its command as often, so the two
        // means can be divided directly.
        g_storeReads.total += pm::bench::seconds([&] {
            for (int i = 0; i < kReads; ++i) {
                if (!store.secret(pm::Credential::openRouter))
                    state.SkipWithError("the key wasn't read");
            }
        });
        ++g_storeReads.runs;
    }
}

void secretToolLookups(benchmark::State& state)
{
    if (!hasKeyring()) {
        state.SkipWithError("no keyring: run under scripts/keyring-harness.sh");
        return;
    }
    // The attributes have to name the item that storeReads saved, so that benchmark must have run
    // first. The redirection keeps the key out of the benchmark's output.
    const char* command = "secret-tool lookup service com.northwick.parleyminder account OPENROUTER_API_KEY > /dev/null";
    for (auto _ : state) {
        g_secretTool.total += pm::bench::seconds([&] {
            for (int i = 0; i < kReads; ++i) {
                if (std::system(command) != 0)
                    state.SkipWithError("secret-tool failed");
            }
        });
        ++g_secretTool.runs;
    }
}

void flushFullQueue(benchmark::State& state)
{
    pm::NetworkPathWatch watch;
    const auto transport = std::make_shared<pm::CurlTransport>(pm::CurlTransport::Options{}, nullptr, &watch);
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a full queue again, since the check below expects all 500 events to
        // be sent. Writing it and making the reporter stay outside both the library's clock and
        // g_flush.
        leaveFullQueue();
        pm::Telemetry telemetry = reporter(transport);
        state.ResumeTiming();
        // Declared outside the lambda so that the result can be checked after the measurement has
        // ended.
        pm::Telemetry::Outcome outcome;
        g_flush.total += pm::bench::seconds([&] { outcome = telemetry.flush(QDateTime::currentDateTimeUtc()); });
        ++g_flush.runs;
        if (outcome != pm::Telemetry::Outcome::sent(kEvents))
            state.SkipWithError("not every event was sent");
    }
}

void curlPosts(benchmark::State& state)
{
    // The ten bodies the reporter sent, posted again the way one would by hand.
    QTemporaryDir folder;
    QList<QByteArray> commands;
    const QList<pm::LoopbackServer::Request> sent = server().requests();
    // Only the first kEvents / kBatchSize requests are taken, the batches of the first flush.
    // Later flushes and curl's own posts come after them in the list, so a repeated call of this
    // function picks the same bodies.
    for (qsizetype i = 0; i < sent.size() && i < kEvents / pm::Telemetry::kBatchSize; ++i) {
        const QString path = folder.filePath(QStringLiteral("body-%1.json").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(sent[i].body) != sent[i].body.size())
            std::abort();
        // The @ makes curl read the body from the file, and --data-binary sends it unchanged, line
        // ends included. The quotes keep the shell from splitting the path.
        commands.append("curl -s -o /dev/null -H 'Content-Type: application/json' --data-binary @'" + QFile::encodeName(path)
                        + "' " + server().url("/v1/events").toEncoded());
    }
    // Too few bodies means the flush didn't run before this, for example because a filter left it
    // out.
    if (commands.size() != kEvents / pm::Telemetry::kBatchSize) {
        state.SkipWithError("run after the flush: no bodies to post");
        return;
    }
    for (auto _ : state) {
        g_curl.total += pm::bench::seconds([&] {
            for (const QByteArray& command : commands) {
                if (std::system(command.constData()) != 0)
                    state.SkipWithError("curl failed");
            }
        });
        ++g_curl.runs;
    }
}

} // namespace

// The order of these four lines is part of the setup: storeReads saves the item that
// secretToolLookups reads, and flushFullQueue fills the server's list that curlPosts posts again.
BENCHMARK(storeReads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(secretToolLookups)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(flushFullQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(curlPosts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    // The queue and the defaults suite go into folders of the run's own, never the user's.
    const QTemporaryDir config;
    const QTemporaryDir temporary;
    // Both variables must be set before the benchmarks run, because the queue path is worked out
    // from TMPDIR at each call. The two folders are removed with their objects when main returns,
    // so those objects have to outlive the runs.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    pm::bench::runBenchmarks(argc, argv);
    // Without the keyring neither total has any runs, so there would be no ratio to print.
    if (hasKeyring())
        std::printf("%d reads: credential store %.2f ms, secret-tool lookup %.2f ms (%.3f x secret-tool, target 0.5)\n",
                    kReads, g_storeReads.mean() * 1e3, g_secretTool.mean() * 1e3,
                    g_storeReads.mean() / g_secretTool.mean());
    else
        std::printf("keyring reads skipped: run under scripts/keyring-harness.sh\n");
    std::printf("%d events: flush %.2f ms, ten curl posts %.2f ms (%.3f x curl, target 1)\n", kEvents,
                g_flush.mean() * 1e3, g_curl.mean() * 1e3, g_flush.mean() / g_curl.mean());
    return 0;
}
