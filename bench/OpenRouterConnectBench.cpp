// The connect flow's own work, each against the command a user would otherwise run: a proof
// key (verifier and challenge) against `openssl rand` piped into `openssl dgst`, and one
// browser return caught by the loopback listener (started, answered, decided, closed)
// when the browser is a plain socket or the curl command.

#include "Models/OAuthCallbackListener.h"
#include "Models/PKCE.h"
#include "Support/BrowserConnection.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace pm;

namespace {

const QByteArray kCallback = "GET /callback?state=x&code=ab%2Bc HTTP/1.1\r\nHost: localhost\r\n\r\n";

void proofKey(benchmark::State& state)
{
    for (auto _ : state) {
        const PKCE pkce = PKCE::make();
        benchmark::DoNotOptimize(pkce.challenge());
    }
}

void proofKeyWithOpenSSLCommand(benchmark::State& state)
{
    const char* command = "openssl rand 32 | basenc --base64url | tr -d '=\\n' | openssl dgst -sha256 -binary"
                          " | basenc --base64url >/dev/null";
    for (auto _ : state) {
        if (std::system(command) != 0)
            state.SkipWithError("openssl failed");
    }
}

template <typename Browse>
void catchOneReturn(benchmark::State& state, const Browse& browse)
{
    for (auto _ : state) {
        OAuthCallbackListener listener(600);
        const quint16 port = listener.start();
        if (!browse(port) || listener.code() != "ab+c")
            state.SkipWithError("the return wasn't caught");
    }
}

void listenerWithSocketBrowser(benchmark::State& state)
{
    catchOneReturn(state, [](quint16 port) {
        test::BrowserConnection browser(port);
        browser.send(kCallback);
        return browser.answer().startsWith("HTTP/1.1 200 OK\r\n");
    });
}

void listenerWithCurlBrowser(benchmark::State& state)
{
    catchOneReturn(state, [](quint16 port) {
        const QByteArray command
            = "curl -s -o /dev/null 'http://127.0.0.1:" + QByteArray::number(port) + "/callback?state=x&code=ab%2Bc'";
        return std::system(command.constData()) == 0;
    });
}

} // namespace

BENCHMARK(proofKey)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(proofKeyWithOpenSSLCommand)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(listenerWithSocketBrowser)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(listenerWithCurlBrowser)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
