// One redraw of the model browser's table: its rows for 3,000 transcription models on three
// routes (1,500 on OpenRouter, 1,499 on the account, Gemini's own), with "Speakers only" on,
// so that every row's speech abilities and refused options are read, and a search of two
// words; then the table model reset to them. No tool does this job, so the target is
// physical: at most 8 ms, half a frame at 60 Hz, on the main thread.

#include "App/AppSettings.h"
#include "Foundation/MainQueue.h"
#include "Models/MemorySecrets.h"
#include "Models/ModelCatalog.h"
#include "Network/MockTransport.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "UI/ModelBrowserModel.h"
#include "UI/ModelBrowserState.h"
#include "UI/ModelBrowserTableModel.h"

#include "BenchTiming.h"
#include "Platform/UserDefaultsStore.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace pm;
using File = ModelCatalogStore::File;
using ModelList = OpenRouterAPI::ModelList;
using Region = OpenRouterAPI::Region;

constexpr int kOpenRouterModels = 1500;
constexpr int kAccountModels = 1499;

bench::Runs g_redraw;
int g_rows = 0;

// The lists, the speech table, the favorites and the refusals all build their IDs here, so that an
// entry in one matches a model in another. The maker's prefix keeps the two lists apart: 47 gives
// "or-7/model-47" in one and "acct-7/model-47" in the other.
QString modelID(const char* maker, int i)
{
    return QStringLiteral("%1-%2/model-%3").arg(QLatin1String(maker)).arg(i % 40).arg(i);
}

QByteArray modelList(const char* maker, int count)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        // Each name holds both words of the fixture's search, so the search has to look at the
        // names but is not what shortens the list.
        data.append(QJsonObject{
            {"id", modelID(maker, i)},
            {"name", QStringLiteral("Maker %1: Model %2 Transcribe").arg(i % 40).arg(i)},
            {"context_length", 128000},
            {"architecture", QJsonObject{{"output_modalities", QJsonArray{"transcription"}}}},
            {"pricing", QJsonObject{{"audio", "0.0001"}}}});
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

// Every model has an entry; two in three say they tell speakers apart.
QByteArray speechTable()
{
    // Multiples of 3 are the ones without speakers: 500 in each list, which leaves 1,000 and 999
    // models that say they have them.
    QJsonObject models;
    for (const auto& [maker, count] : {std::pair{"or", kOpenRouterModels}, std::pair{"acct", kAccountModels}}) {
        for (int i = 0; i < count; ++i)
            models.insert(modelID(maker, i), QJsonObject{{"speakers", i % 3 != 0}, {"timestamps", "word"}});
    }
    return QJsonDocument(QJsonObject{{"updated", "2026-12-01"}, {"models", models}}).toJson(QJsonDocument::Compact);
}

// Members are destroyed in reverse order, so the folder, declared first, is removed after the
// catalog that was given its path.
struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<ModelCatalog> catalog;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<SpeechOptionRefusals> refusals;
    std::unique_ptr<ModelBrowserState> state;

    Fixture()
    {
        const QString folder = root.path() + QStringLiteral("/Models");
        QDir().mkpath(folder);
        // The file is closed when the lambda returns, so its bytes are on disk before the catalog
        // is built over the folder. The names come from the store's own File, not from literals
        // that could drift from it.
        const auto write = [&](const File& file, const QByteArray& bytes) {
            QFile out(folder + QLatin1Char('/') + file.name());
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        };
        write(File::models(ModelList::transcription, Region::global), modelList("or", kOpenRouterModels));
        write(File::accountModels(ModelList::transcription), modelList("acct", kAccountModels));
        write(File::speechModels(), speechTable());
        // The transport answers each request with a 500, so the models can come from the files
        // written above but not from a server.
        catalog = std::make_unique<ModelCatalog>(
            ModelCatalogStore{folder, std::nullopt, 86400, 21600, [] { return QDateTime::currentDateTimeUtc(); }},
            std::make_shared<MockTransport>([](const HTTPRequest&, int) { return MockTransport::response(500); }),
            std::nullopt, CredentialStore{std::make_shared<MemorySecrets>(), {}},
            [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
        settings = std::make_unique<AppSettings>(UserDefaults::suite(QStringLiteral("bench-settings")));
        QList<ModelChoice> favorites;
        // Every seventh model from 0 to 133, all within the 1,500 listed. Seven of the 20 are
        // multiples of 3 and so have no speakers.
        for (int i = 0; i < 20; ++i)
            favorites.append({Route::openRouter, modelID("or", i * 7)});
        settings->setFavoriteModels(favorites);
        refusals = std::make_unique<SpeechOptionRefusals>(UserDefaults::suite(QStringLiteral("bench-refusals")));
        // Refusals fall on models 0 to 319 in steps of 11, again IDs that are in the list; 20 of
        // the 30 belong to models that claim speakers.
        for (int i = 0; i < 30; ++i)
            refusals->remember(SpeechOption::diarize, modelID("or", i * 11));

        // The factory's credentials are held in memory, one for each of the three routes, so the
        // run doesn't depend on the keys of whoever starts it.
        state = std::make_unique<ModelBrowserState>([](const QString&) {
            EngineFactory factory;
            factory.credentials = {std::make_shared<MemorySecrets>(QHash<Credential, QString>{
                                       {Credential::openRouter, "key"}, {Credential::gemini, "key"},
                                       {Credential::account, "token"}}),
                                   {}};
            return factory;
        });
        state->findConnectedRoutes(Capability::transcription, QString());
        QDeadlineTimer deadline(10000);
        // The routes arrive through the event loop, which has to be turned here. After ten seconds
        // the wait ends with them still unset, and redrawRows then finds the mismatch and skips.
        while (!state->connectedRoutes() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state->setSpeakersOnly(true);
        state->setSearch(QStringLiteral("model transcribe"));
    }
};

void redrawRows(benchmark::State& benchState)
{
    Fixture fixture;
    // The lists are compared in order too, so the same three routes in another order also skip the
    // case.
    if (fixture.state->connectedRoutes() != QList<Route>{Route::openRouter, Route::gemini, Route::account}) {
        benchState.SkipWithError("the three routes weren't connected");
        return;
    }
    const ModelBrowserModel model(Capability::transcription, *fixture.catalog, *fixture.settings, *fixture.refusals,
                                  *fixture.state);
    ModelBrowserTableModel table(Capability::transcription);
    for (auto _ : benchState) {
        // The rows are built inside the timed call, so the figure covers both the filtering and
        // the table's reset. The row count is read after it, outside the time.
        g_redraw.add(bench::seconds([&] { table.setRows(model.rows()); }));
        g_rows = table.rowCount();
    }
}

} // namespace

BENCHMARK(redrawRows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The order matters: the environment is set before the application and the settings suites exist,
// and the application takes Qt's own arguments out of argv before the benchmark library reads the
// rest. A platform already chosen in the environment is kept.
int main(int argc, char** argv)
{
    // The settings and refusals suites go to a folder of the run's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const pm::UserDefaultsStore defaults;
    MainQueue::markMainThread();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The 1 added to the two lists is Gemini's own model: 1,500 + 1,499 + 1 = 3,000. Fewer rows
    // than that are expected, as the speakers filter drops models. The median is in seconds, hence
    // the factor of 1,000.
    std::printf("Rows listed: %d of %d models; one redraw: %.2f ms (target at most 8 ms)\n", g_rows,
                kOpenRouterModels + kAccountModels + 1, g_redraw.median() * 1e3);
    return 0;
}
