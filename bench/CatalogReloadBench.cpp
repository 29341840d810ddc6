// The catalog reading its lists again in the Europe region, with Global's read too: 600 text
// models (about 2 MB), 40 transcription models and 300 endpoints that keep no data per
// region, against `jq -c '.data|length'` over the same files in the same run (targets: at
// most 1 x jq, and under 50 ms, which is what the main thread waits).

#include "Models/MemorySecrets.h"
#include "Models/ModelCatalog.h"
#include "Network/MockTransport.h"

#include "BenchTiming.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using pm::ModelCatalog;
using File = pm::ModelCatalogStore::File;
using Region = pm::OpenRouterAPI::Region;
using ModelList = pm::OpenRouterAPI::ModelList;

// Six list files, three for each of two regions, are written once into a temporary folder. jq
// counts the entries of all six, while the catalog reads its lists from that folder as it is
// switched from Global to Europe. Each side files its seconds in a Runs, and main prints the
// medians and their ratio. main calls cache() before the library starts, so writing the files
// falls outside all timing.
constexpr int kTextModels = 600;
constexpr int kTranscriptionModels = 40;
constexpr int kEndpoints = 300;


pm::bench::Runs g_reload;
pm::bench::Runs g_jq;

QJsonObject model(int i, const char* output)
{
    // OpenRouter's descriptions run to a few kilobytes; they are what makes its lists large.
    const QString description = QStringLiteral("A capable model for text, images and files, with reasoning and tools. ")
                                    .repeated(40);
    // The remainder spreads the models over 60 makers, and the full index keeps every id distinct:
    // 125 becomes maker-5/model-125.
    return {{"id", QStringLiteral("maker-%1/model-%2").arg(i % 60).arg(i)},
            {"name", QStringLiteral("Maker %1: Model %2").arg(i % 60).arg(i)},
            {"description", description},
            {"context_length", 1000000},
            {"architecture", QJsonObject{{"modality", "text+image+file->text"},
                                         {"input_modalities", QJsonArray{"text", "image", "file"}},
                                         {"output_modalities", QJsonArray{output}}}},
            {"pricing", QJsonObject{{"prompt", "0.000002"}, {"completion", "0.00001"}}},
            {"top_provider", QJsonObject{{"context_length", 1000000}, {"max_completion_tokens", 128000}}},
            {"reasoning", QJsonObject{{"supported_efforts", QJsonArray{"max", "xhigh", "high", "medium", "low"}},
                                      {"default_effort", "high"}}},
            {"supported_parameters", QJsonArray{"max_tokens", "temperature", "tools", "reasoning"}}};
}

// Gives one compact object whose "data" array holds the models; the length of that array is what
// the jq filter asks for.
QByteArray list(int count, const char* output)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i)
        data.append(model(i, output));
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

QByteArray endpoints()
{
    QJsonArray data;
    for (int i = 0; i < kEndpoints; ++i)
        data.append(QJsonObject{{"model_id", QStringLiteral("maker-%1/model-%2").arg(i % 60).arg(i * 2)},
                                {"provider_name", "Provider"}});
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

// Writes all the files in its constructor and owns the folder they are in. `files` holds their
// full paths, from which the jq command is built.
struct Cache {
    QTemporaryDir root;
    QStringList files;
    // The size of one region's text list; the same bytes are written for both regions.
    qint64 textBytes = 0;

    Cache()
    {
        // QTemporaryDir makes only the root, and opening a file for writing doesn't create its
        // parent folder, so this has to come before the first write().
        QDir().mkpath(folder());
        const QByteArray text = list(kTextModels, "text");
        textBytes = text.size();
        for (const Region region : {Region::global, Region::europe}) {
            write(File::models(ModelList::text, region), text);
            write(File::models(ModelList::transcription, region), list(kTranscriptionModels, "transcription"));
            write(File::zeroRetention(region), endpoints());
        }
    }
    QString folder() const { return root.path() + QStringLiteral("/Models"); }
    void write(const File& file, const QByteArray& bytes)
    {
        // The name comes from the store's own File type, so the benchmark doesn't spell out file
        // names that the catalog must also know.
        QFile out(folder() + QLatin1Char('/') + file.name());
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        // Listed even when the file couldn't be opened: jq then fails on the missing path, and its
        // benchmark reports an error.
        files.append(out.fileName());
    }
};

Cache& cache()
{
    // Made on the first call and kept until the process ends, so both benchmarks and main see the
    // same files.
    static Cache made;
    return made;
}

void reloadInEurope(benchmark::State& state)
{
    // The transport answers each request with status 500 and the secrets are held in memory, so
    // the cache folder is the only source of lists.
    pm::ModelCatalog catalog({cache().folder(), std::nullopt, 86400, 21600, [] { return QDateTime::currentDateTimeUtc(); }},
                             std::make_shared<pm::MockTransport>(
                                 [](const pm::HTTPRequest&, int) { return pm::MockTransport::response(500); }),
                             std::nullopt, pm::CredentialStore{std::make_shared<pm::MemorySecrets>(), {}},
                             [](pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
    for (auto _ : state) {
        state.PauseTiming();
        // Going back to Global first makes each timed call a real change of region, not a call for
        // the region already in use. The library's clock is paused meanwhile, and g_reload times
        // only the switch to Europe.
        catalog.use(Region::global, false);
        state.ResumeTiming();
        g_reload.add(pm::bench::seconds([&] { catalog.use(Region::europe, false); }));
        // A reload that read nothing would look fast, so the count of text models has to come out
        // at 600. The check comes after the timing is stored and isn't part of g_reload.
        if (catalog.openRouterModels(ModelList::text).size() != kTextModels)
            state.SkipWithError("models lost");
    }
}

void jqOverTheSameFiles(benchmark::State& state)
{
    // The single quotes keep the shell from taking the bar in the filter for a pipe.
    QByteArray command = "jq -c '.data|length'";
    for (const QString& file : cache().files)
        command += " '" + file.toUtf8() + "'";
    command += " > /dev/null";
    for (auto _ : state) {
        // One command covers all six files, so the start of the shell and of jq is paid once per
        // timing.
        g_jq.add(pm::bench::seconds([&] {
            if (std::system(command.constData()) != 0)
                state.SkipWithError("jq failed");
        }));
    }
}

} // namespace

BENCHMARK(jqOverTheSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(reloadInEurope)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    std::printf("Text list: %d models, %.1f MB per region\n", kTextModels, double(cache().textBytes) / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("jq over the six files: %.1f ms; reload in Europe: %.1f ms (%.2f x jq, target 1; target 50 ms)\n",
                g_jq.median() * 1e3, g_reload.median() * 1e3, g_reload.median() / g_jq.median());
    return 0;
}
