// The providers' model lists: a 20-page Gemini list (1,000 models a page) fetched from a
// loopback server on Gemini's own host and decoded, against `curl -s` of the same 20 pages in
// the same run (target: at most 1.5 times curl); and decoding a 1,000-model OpenRouter list
// (target: under 20 ms).

#include "Models/GeminiModels.h"
#include "Models/OpenRouterModels.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Support/LoopbackServer.h"
#include "Support/TestCertificates.h"

#include "BenchTiming.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Builds a 20,000-model Gemini list and a 1,000-model OpenRouter list in memory, then times the
// client's fetching and decoding of them. One shared host object holds the Gemini pages, the
// loopback TLS server that hands them out and the authority file and detour that lead a client to
// it. The curl command and the client's transport both use that detour, so they read the same
// bytes from the same server. The timings of three benchmarks gather in file-level runs, which
// main turns into medians once the library has finished.
constexpr int kPages = 20;
constexpr int kModelsAPage = 1000;
constexpr int kOpenRouterModels = 1000;


// These outlive the benchmark functions, which return nothing, so that main can print the ratio
// after the last run.
pm::bench::Runs g_fetch;
pm::bench::Runs g_curl;
pm::bench::Runs g_openRouter;

// Page and index together make each id unique over the whole list: page 3, index 17 gives
// "models/gemini-3-17-flash-preview". The thinking flag alternates, so both values get decoded.
QJsonObject geminiModel(int page, int i)
{
    const QString id = QStringLiteral("gemini-%1-%2-flash-preview").arg(page).arg(i);
    return {{"name", "models/" + id},
            {"version", "001"},
            {"displayName", QStringLiteral("Gemini %1.%2 Flash Preview").arg(page).arg(i)},
            {"description", "A fast model for everyday tasks, with thinking, long context and tool use."},
            {"inputTokenLimit", 1048576},
            {"outputTokenLimit", 65536},
            {"supportedGenerationMethods", QJsonArray{"generateContent", "countTokens", "createCachedContent"}},
            {"temperature", 1},
            {"topP", 0.95},
            {"topK", 64},
            {"maxTemperature", 2},
            {"thinking", i % 2 == 0}};
}

QByteArray geminiPage(int page)
{
    QJsonArray models;
    for (int i = 0; i < kModelsAPage; ++i)
        models.append(geminiModel(page, i));
    QJsonObject body{{"models", models}};
    // The token names the page that follows, so page 0 carries "page-1". Page 19 gets none, since
    // 19 + 1 isn't below 20, and that absence is what ends the list.
    if (page + 1 < kPages)
        body.insert("nextPageToken", QStringLiteral("page-%1").arg(page + 1));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Members initialize in the order declared: the authority file needs the authority, and the
// server's certificate needs both the host and the authority. The server's handler reads the pages
// through this object's address, so the object must stay where it was built. Being declared after
// the pages, the server is also destroyed before them.
struct GeminiHost {
    QString host = pm::GeminiModels::address().host();
    pm::TestCertificates::Identity authority = pm::TestCertificates::authority("Bench CA");
    QString authorityFile = pm::TestCertificates::writePem(authority, "bench-ca.pem");
    QList<QByteArray> pages;
    qint64 bytes = 0;
    std::unique_ptr<pm::LoopbackServer> server;
    QString detour;

    GeminiHost()
    {
        for (int page = 0; page < kPages; ++page) {
            pages.append(geminiPage(page));
            bytes += pages.last().size();
        }
        server = std::make_unique<pm::LoopbackServer>(
            [this](const pm::LoopbackServer::Request& request) {
                const qsizetype at = request.target.indexOf("pageToken=page-");
                // 15 is the length of "pageToken=page-", so a target ending in "pageToken=page-7"
                // gives 7. The number is read up to the end of the target, so the token must be
                // the last parameter. A request without a token is for page 0.
                const int page = at < 0 ? 0 : request.target.mid(at + 15).toInt();
                return pm::LoopbackServer::reply(200, pages.value(page));
            },
            pm::LoopbackServer::TLS{pm::TestCertificates::issued(host, authority, {}, "DNS:" + host), {}});
        // The form is curl's --connect-to: requests for the host's port 443 go to the loopback
        // port instead. The URL keeps the real host name, which is why the server's certificate is
        // issued for that name.
        detour = QStringLiteral("%1:443:127.0.0.1:%2").arg(host).arg(server->url().port());
    }

    // The address the client asks for the page at, the page token as it sends it.
    static QUrl pageAddress(int page)
    {
        QString address = pm::GeminiModels::address().toString() + "/models?pageSize=1000";
        if (page > 0)
            address += QStringLiteral("&pageToken=page-%1").arg(page);
        return QUrl(address);
    }

    // One curl process gets all 20 addresses, so process start is paid once and the connection can
    // be reused. The quotes keep the shell from taking the "&" in an address as its own, and the
    // redirection covers the output of every page.
    QByteArray curlCommand() const
    {
        QByteArray command = "curl -s --cacert '" + authorityFile.toUtf8() + "' --connect-to " + detour.toUtf8()
            + " -H 'x-goog-api-key: bench-key' -H 'Accept: application/json'";
        for (int page = 0; page < kPages; ++page)
            command += " '" + pageAddress(page).toEncoded() + "'";
        return command + " > /dev/null";
    }
};

// The first call builds the pages and starts the server. Main makes that call before any benchmark
// runs, so this work stays out of the timings.
GeminiHost& gemini()
{
    static GeminiHost host;
    return host;
}

// Maker names repeat every 60 models, while the index keeps each id unique. Every tenth model puts
// out transcription instead of text, 100 of the 1,000, so the decoder meets both kinds.
QByteArray openRouterList()
{
    QJsonArray data;
    for (int i = 0; i < kOpenRouterModels; ++i) {
        data.append(QJsonObject{
            {"id", QStringLiteral("maker-%1/model-%2").arg(i % 60).arg(i)},
            {"canonical_slug", QStringLiteral("maker-%1/model-%2-20260101").arg(i % 60).arg(i)},
            {"name", QStringLiteral("Maker %1: Model %2").arg(i % 60).arg(i)},
            {"created", 1767225600},
            {"description", "A capable model for text, images and files, with reasoning and tools."},
            {"context_length", 1000000},
            {"architecture",
             QJsonObject{{"modality", "text+image+file->text"},
                         {"input_modalities", QJsonArray{"text", "image", "file"}},
                         {"output_modalities", i % 10 == 0 ? QJsonArray{"transcription"} : QJsonArray{"text"}},
                         {"tokenizer", "Other"},
                         {"instruct_type", QJsonValue::Null}}},
            {"pricing",
             QJsonObject{{"prompt", "0.000002"}, {"completion", "0.00001"}, {"input_cache_read", "0.0000002"}}},
            {"top_provider",
             QJsonObject{{"context_length", 1000000}, {"max_completion_tokens", 128000}, {"is_moderated", true}}},
            {"reasoning",
             QJsonObject{{"mandatory", i % 3 == 0},
                         {"supported_efforts", QJsonArray{"max", "xhigh", "high", "medium", "low"}},
                         {"default_effort", "high"}}},
            {"supported_parameters", QJsonArray{"max_tokens", "temperature", "tools", "reasoning", "response_format"}},
        });
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

void fetchGeminiList(benchmark::State& state)
{
    GeminiHost& host = gemini();
    pm::NetworkPathWatch watch;
    // One transport serves all iterations, so setting it up isn't timed. The watch is declared
    // first because the transport is given a pointer to it.
    const auto transport = std::make_shared<pm::CurlTransport>(
        pm::CurlTransport::Options{.certificateAuthorities = host.authorityFile, .connectTo = {host.detour}}, nullptr,
        &watch);
    for (auto _ : state) {
        qsizetype models = 0;
        g_fetch.add(pm::bench::seconds([&] {
            models = pm::GeminiModels::decode(
                         pm::GeminiModels::modelList("bench-key", transport, pm::HTTPPacing::engines()))
                         .size();
        }));
        // All 20 pages must arrive and decode to 20,000 models; a fetch that stopped early would
        // otherwise look fast. The check stands outside the timed part.
        if (models != kPages * kModelsAPage)
            state.SkipWithError("models lost");
    }
}

// The time the raw exchanges take without reading them: what the JSON work adds to it.
void sendGeminiPages(benchmark::State& state)
{
    GeminiHost& host = gemini();
    pm::NetworkPathWatch watch;
    pm::CurlTransport transport(
        pm::CurlTransport::Options{.certificateAuthorities = host.authorityFile, .connectTo = {host.detour}}, nullptr,
        &watch);
    for (auto _ : state) {
        // The page tokens are known beforehand here, so no answer has to be parsed to find the
        // next address.
        for (int page = 0; page < kPages; ++page) {
            pm::HTTPRequest request;
            request.url = GeminiHost::pageAddress(page);
            benchmark::DoNotOptimize(transport.send(request).body.size());
        }
    }
}

void decodeGeminiList(benchmark::State& state)
{
    QJsonArray models;
    for (int page = 0; page < kPages; ++page) {
        for (int i = 0; i < kModelsAPage; ++i)
            models.append(geminiModel(page, i));
    }
    // All 20,000 models stand in one object, built before the loop, so the time is that of
    // decoding alone.
    const QByteArray list = QJsonDocument(QJsonObject{{"models", models}}).toJson(QJsonDocument::Compact);
    for (auto _ : state)
        benchmark::DoNotOptimize(pm::GeminiModels::decode(list).size());
}

void curlGeminiPages(benchmark::State& state)
{
    const QByteArray command = gemini().curlCommand();
    for (auto _ : state) {
        g_curl.add(pm::bench::seconds([&] {
            // The command runs in a child process, so its work shows in wall time and not in this
            // process's CPU time. That is why the runs are timed by the clock and registered with
            // UseRealTime.
            if (std::system(command.constData()) != 0)
                state.SkipWithError("curl failed");
        }));
    }
}

void decodeOpenRouterList(benchmark::State& state)
{
    const QByteArray list = openRouterList();
    for (auto _ : state) {
        qsizetype models = 0;
        g_openRouter.add(pm::bench::seconds([&] {
            models = pm::OpenRouterModels::decode(list, pm::OpenRouterAPI::ModelList::text, "OpenRouter",
                                                  pm::SpeechModelTable::empty(), {}, pm::Route::openRouter)
                         .size();
        }));
        // The count isn't checked, only kept in use so that the compiler can't drop the decoding.
        benchmark::DoNotOptimize(models);
    }
}

} // namespace

BENCHMARK(curlGeminiPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(fetchGeminiList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(sendGeminiPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(decodeGeminiList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(decodeOpenRouterList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    // The curl command inherits this environment, and a proxy named there would stand between it
    // and the loopback server. The variables must go before the first request.
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        qunsetenv(name);
    std::printf("Gemini list: %d pages of %d models, %.1f MB\n", kPages, kModelsAPage, double(gemini().bytes) / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Medians keep a single slow run from moving the result. With curl at 40 ms and the fetch at
    // 50 ms, the ratio printed is 1.25.
    std::printf("curl -s of the 20 pages: %.1f ms; fetched and decoded: %.1f ms (%.2f x curl, target 1.5); "
                "decoding %d OpenRouter models: %.2f ms (target 20)\n",
                g_curl.median() * 1e3, g_fetch.median() * 1e3, g_fetch.median() / g_curl.median(), kOpenRouterModels,
                g_openRouter.median() * 1e3);
    return 0;
}
