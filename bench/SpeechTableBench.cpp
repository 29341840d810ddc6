// Reading a 2,000-entry "speech-models.json" (about 600 KB) against `jq -c .models` over the
// same file, in the same run; and the abilities and limits of all 2,000 models with 200 of
// them holding refused options in a defaults suite.

#include "Models/SpeechModelTable.h"
#include "Transcription/SpeechAbilities.h"
#include "Transcription/SpeechOptionRefusals.h"

#include "BenchTiming.h"
#include "Foundation/MainQueue.h"
#include "Platform/UserDefaultsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The refused models are spread evenly, one in every 2,000 / 200 = 10, so the second number should
// divide the first.
constexpr int kModels = 2000;
constexpr int kRefusedModels = 200;

using pm::bench::Timing;

// Each benchmark adds its seconds and runs here, and main() prints the means once all have
// finished.
Timing g_read;
Timing g_jq;
Timing g_abilities;

// The index is part of the ID, so no two entries share a key: 41 gives
// "maker-1/speech-model-41-transcribe".
QString modelID(int i)
{
    return QString("maker-%1/speech-model-%2-transcribe").arg(i % 40).arg(i);
}

// Everything follows from the index, so each run builds the same table. The differing divisors mix
// set and unset fields across the entries.
pm::SpeechModel entry(int i)
{
    using pm::SpeechModel;
    SpeechModel model;
    model.speakers = i % 3 != 0;
    model.timestamps = pm::allCases<SpeechModel::Timestamps>().at(i % 3);
    model.keyterms = i % 2 == 0;
    // Every fifth model has no longest clip; the others range from 300 to 3,600, the latter for
    // index 11 (300 + 11 * 300).
    if (i % 5 != 0)
        model.longestClip = 300 + (i % 12) * 300;
    model.formats = i % 4 == 0 ? QStringList{"mp3", "wav"} : QStringList{"mp3", "m4a", "flac", "wav"};
    model.speakersOption = i % 7 == 0 ? SpeechModel::SpeakersOption::azure : SpeechModel::SpeakersOption::diarize;
    model.languageWithTimestamps = i % 6 != 0;
    model.pricePerHour = 0.05 + (i % 50) * 0.01;
    model.priceBasis = QString("Per second: $0.0%1 a second.").arg(1000 + i);
    model.note = QString("Files up to %1 MB.").arg(10 + i % 90);
    // 80 of the 2,000 entries carry a warning.
    if (i % 25 == 0)
        model.warning = SpeechModel::Warning{"2026-11-01", "503: No endpoints found"};
    return model;
}

// The temporary folder lives as long as the fixture, because the file at path is deleted with it.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
    pm::SpeechModelTable table;
    std::unique_ptr<pm::SpeechOptionRefusals> refusals;
};

// The first call writes refusals to the defaults suite, so it must come after main() has
// redirected the configuration folder and set up the store.
Fixture& fixture()
{
    static Fixture made = [] {
        Fixture f;
        pm::SpeechModelTable table;
        table.updated = "2027-03-01";
        for (int i = 0; i < kModels; ++i)
            table.models.insert(modelID(i), entry(i));
        f.path = f.dir.filePath("speech-models.json");
        QFile file(f.path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        f.bytes = file.write(table.encoded());
        // Closing flushes the buffered bytes, so jq and readTable() find the whole file.
        file.close();
        f.table = table;

        f.refusals = std::make_unique<pm::SpeechOptionRefusals>(pm::UserDefaults::suite("bench.refusals"));
        const QList<pm::SpeechOption> options = pm::allCases<pm::SpeechOption>();
        // Touches the models 0, 10, 20 and so on up to 1,990. Each gets one option from the cycle
        // plus m4a, which is the same option twice where the cycle lands on m4a.
        for (int i = 0; i < kRefusedModels; ++i) {
            f.refusals->remember(options.at(i % options.size()), modelID(i * (kModels / kRefusedModels)));
            f.refusals->remember(pm::SpeechOption::m4a, modelID(i * (kModels / kRefusedModels)));
        }
        return f;
    }();
    return made;
}

void readTable(benchmark::State& state)
{
    QFile file(fixture().path);
    for (auto _ : state) {
        // Opening, reading, decoding and freeing the table are all timed, since jq's time covers
        // its whole process too. Closing the file lets the next iteration read from the start
        // again.
        g_read.total += pm::bench::seconds([&] {
            if (!file.open(QIODevice::ReadOnly))
                std::abort();
            const pm::SpeechModelTable table = pm::SpeechModelTable::decode(file.readAll());
            file.close();
            if (table.models.size() != kModels)
                state.SkipWithError("entries lost");
        });
        ++g_read.runs;
    }
}

void jqModels(benchmark::State& state)
{
    // The command goes through a shell, hence the quotes around the path; starting the shell and
    // jq is part of the measured time.
    const QByteArray command = "jq -c .models '" + QFile::encodeName(fixture().path) + "' > /dev/null";
    for (auto _ : state) {
        g_jq.total += pm::bench::seconds([&] {
            if (std::system(command.constData()) != 0)
                state.SkipWithError("jq failed");
        });
        ++g_jq.runs;
    }
}

void abilitiesOfAll(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        // This ends up as a sum, not a maximum. It only gives the results a use, so that the
        // compiler can't drop the loop.
        double longest = 0;
        g_abilities.total += pm::bench::seconds([&] {
            for (int i = 0; i < kModels; ++i) {
                // Odd indexes take the openRouter route and even ones the account route, so the
                // 200 refused models, all at even indexes, are looked up through account.
                const pm::ModelChoice choice{i % 2 ? pm::Route::openRouter : pm::Route::account, modelID(i)};
                const std::optional<pm::SpeechAbilities> abilities = pm::SpeechAbilities::of(choice, f.table, *f.refusals);
                longest += abilities->limits().longestAnnotatedSlice;
            }
        });
        ++g_abilities.runs;
        benchmark::DoNotOptimize(longest);
    }
}

} // namespace

// jq runs in a child process, so real time is compared. The library may call a function several
// times to reach two seconds, and the means include those trial rounds.
BENCHMARK(jqModels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(readTable)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(abilitiesOfAll)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    // The refusals' defaults suite goes into a folder of the run's own, never the user's.
    const QTemporaryDir config;
    // Must be set before the application and the defaults store exist, so that neither picks up
    // the user's own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    const pm::UserDefaultsStore defaults;
    pm::MainQueue::markMainThread();
    // This first use of fixture() builds the table and its file, which keeps that work out of the
    // benchmarks.
    std::printf("speech table: %d entries, %.0f KB\n", kModels, double(fixture().bytes) / 1e3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("jq -c .models: %.2f ms; read: %.2f ms (%.2f x jq, target 0.5); abilities and limits of %d models: "
                "%.2f ms (target 16)\n",
                g_jq.mean() * 1e3, g_read.mean() * 1e3, g_read.mean() / g_jq.mean(), kModels,
                g_abilities.mean() * 1e3);
    return 0;
}
