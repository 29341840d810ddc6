// Streams a 100 MB line-delimited body from a loopback server through CurlTransport,
// and, in the same run, fetches the same address with the curl command for comparison.

#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Support/LoopbackServer.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace pm;

namespace {

constexpr qsizetype kBodySize = 100 * 1000 * 1000;

// Lines of 128 bytes, as an event stream's "data:" lines roughly are.
QByteArray makeBody()
{
    QByteArray line = "data: {\"choices\":[{\"delta\":{\"content\":\"";
    // The opening is 39 bytes and the closing, newline included, is 6, so 83 letters bring the
    // line to 128.
    line += QByteArray(128 - line.size() - 6, 'w');
    line += "\"}}]}\n";
    QByteArray body;
    body.reserve(kBodySize);
    while (body.size() + line.size() <= kBodySize)
        body += line;
    // 128 goes into 100,000,000 exactly 781,250 times, so nothing is left over at this size. With
    // another kBodySize the rest becomes one shorter line, and the body still has the exact length
    // that the benchmark checks.
    if (body.size() < kBodySize)
        body += QByteArray(kBodySize - body.size() - 1, 'x') + '\n';
    return body;
}

LoopbackServer& server()
{
    // Static, so the handler can use it without a capture, and made before the server, so it is
    // destroyed after it.
    static const QByteArray body = makeBody();
    static LoopbackServer loopback([](const LoopbackServer::Request&) {
        // The head announces the full length and the body follows as a write of its own, so the
        // two needn't be joined into another 100 MB buffer.
        return LoopbackServer::Reply{{LoopbackServer::write(LoopbackServer::head(200, {{"Content-Type", "text/event-stream"}}, body.size())),
                                      LoopbackServer::write(body)}};
    });
    return loopback;
}

void curlTransportStream(benchmark::State& state)
{
    NetworkPathWatch watch;
    CurlTransport transport(CurlTransport::Options{}, nullptr, &watch);
    HTTPRequest request;
    request.url = server().url("/stream");
    for (auto _ : state) {
        qint64 bytes = 0;
        qint64 pieces = 0;
        transport.stream(request, [&](const QByteArray& piece) {
            bytes += piece.size();
            ++pieces;
        });
        // A transfer that ended early would look fast, so only a complete body counts.
        if (bytes != kBodySize)
            state.SkipWithError("short body");
        benchmark::DoNotOptimize(pieces);
    }
    state.SetBytesProcessed(state.iterations() * kBodySize);
}

void curlCommand(benchmark::State& state)
{
    // The output is thrown away, as the transport's pieces are. The time includes starting a shell
    // and curl for each transfer.
    const QByteArray command = "curl -s -o /dev/null " + server().url("/stream").toEncoded();
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * kBodySize);
}

} // namespace

// Real time, because the server's work and the curl process lie outside this thread's CPU time.
BENCHMARK(curlTransportStream)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(curlCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
