// Saving a Gemini key from the Models tab, with the refresh that follows, against
// `secret-tool store` of the same item, in the same run (under scripts/keyring-harness.sh;
// skipped elsewhere); and the first paint of the Settings window opened on Models while the
// Claude Code lookup takes 2 s.

#include "App/AppSettings.h"
#include "Models/KeychainStorage.h"
#include "Models/MemorySecrets.h"
#include "Models/ModelCatalog.h"
#include "Models/ModelCatalogStore.h"
#include "Network/MockTransport.h"
#include "Platform/UserDefaults.h"
#include "Settings/APIKeySettings.h"
#include "Settings/ModelsSettingsView.h"
#include "Settings/SettingsWindow.h"

#include "BenchTiming.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using pm::bench::Runs;

// These three gather the seconds of single runs while the benchmarks execute, and main reads their
// medians afterwards. The first two stay empty without the keyring harness.
Runs g_saves;
Runs g_secretTool;
Runs g_firstPaint;

bool hasKeyring()
{
    // Only the exact value "1" counts. An unset variable reads as an empty string, so the keyring
    // cases are skipped by default.
    return qEnvironmentVariable("PM_KEYRING_HARNESS") == QLatin1String("1");
}

void quietLog(pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {}

// Turns the event loop until the condition holds.
void spin(const std::function<bool()>& done)
{
    // The condition is tested before the first turn, so one that already holds returns at once.
    // There is no time limit: callers must pass a condition that the event loop will bring about.
    while (!done()) {
        QEventLoop loop;
        // The timer ends the nested loop after about 1 ms even when no other event comes, so the
        // condition is read again. Times measured through this wait include that grain.
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void saveWithRefresh(benchmark::State& state)
{
    if (!hasKeyring()) {
        state.SkipWithError("no keyring: run under scripts/keyring-harness.sh");
        return;
    }
    pm::APIKeySettings key(pm::Credential::gemini, {std::make_shared<pm::KeychainStorage>(), {}}, quietLog);
    int changes = 0;
    key.onChange = [&changes] { ++changes; };
    for (auto _ : state) {
        // The count only grows over the rounds, so each wait compares with its own starting value:
        // with 3 changes so far, it ends at the fourth. Waiting for a nonzero count would return
        // at once from the second round on.
        const int before = changes;
        g_saves.add(pm::bench::seconds([&] {
            key.setDraft(QStringLiteral("AIza-bench-key"));
            key.save();
            spin([&] { return changes > before; });
        }));
    }
}

void secretToolStores(benchmark::State& state)
{
    if (!hasKeyring()) {
        state.SkipWithError("no keyring: run under scripts/keyring-harness.sh");
        return;
    }
    // printf adds no newline, so the stored secret is the bare key.
    const char* command = "printf AIza-bench-key | secret-tool store --label='Gemini API key' "
                          "service com.northwick.murmurcastle account GEMINI_API_KEY";
    for (auto _ : state) {
        g_secretTool.add(pm::bench::seconds([&] {
            // The call blocks until the shell exits, so the time includes starting the processes.
            // A pipeline's status is that of its last command, here secret-tool.
            if (std::system(command) != 0)
                state.SkipWithError("secret-tool failed");
        }));
    }
}

// A widget that notes when it was first painted.
class PaintProbe : public QLabel {
public:
    using QLabel::QLabel;
    bool painted = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted = true;
        QLabel::paintEvent(event);
    }
};

void firstPaintOnModels(benchmark::State& state)
{
    const QTemporaryDir cache;
    const auto transport =
        std::make_shared<pm::MockTransport>([](const pm::HTTPRequest&, int) { return pm::MockTransport::response(500); });
    pm::ModelCatalog catalog(pm::ModelCatalogStore::standard(), transport, std::nullopt,
                             {std::make_shared<pm::MemorySecrets>(), {}}, quietLog);
    pm::AppSettings settings(pm::UserDefaults::suite(QStringLiteral("bench.settings")));
    const auto navigationSuite = pm::UserDefaults::suite(QStringLiteral("bench.navigation"));
    for (auto _ : state) {
        pm::SettingsNavigation navigation(*navigationSuite);
        navigation.setTab(pm::SettingsNavigation::Tab::models);
        pm::SettingsWindow::Parts parts;
        // Null until the account builder runs. The builder keeps a reference to this variable, so
        // it is declared outside the window's scope.
        PaintProbe* probe = nullptr;
        const auto blank = [&probe](QWidget* parent) {
            auto* label = new PaintProbe(QStringLiteral(" "), parent);
            probe = label;
            return static_cast<QWidget*>(label);
        };
        const auto other = [](QWidget* parent) { return static_cast<QWidget*>(new QLabel(QStringLiteral(" "), parent)); };
        parts.general = other;
        parts.transcription = other;
        parts.prompts = [](pm::UndoManager*, QWidget* parent) { return static_cast<QWidget*>(new QLabel(" ", parent)); };
        parts.permissions = other;
        parts.models = [&settings, &catalog, &blank](QWidget* parent) {
            pm::ModelsSettingsView::Parts models;
            models.credentials = {std::make_shared<pm::MemorySecrets>(), {}};
            models.openRouter = pm::OpenRouterAccount::Services::standard();
            models.log = quietLog;
            models.openLink = [](const QUrl&) {};
            models.account = blank;
            models.claudeCodeLookup = [](const QString&) {
                // The delay falls on whichever thread calls the lookup. If that were the thread
                // that paints, and before the first paint, the result would exceed 2000 ms against
                // a target of 150.
                std::this_thread::sleep_for(std::chrono::seconds(2));
                return pm::ClaudeCodeStatus::State::missing(false);
            };
            return static_cast<QWidget*>(new pm::ModelsSettingsView(settings, catalog, std::move(models), parent));
        };
        double painted = 0;
        {
            // The clock starts before the constructor, so building the window counts as well as
            // showing and painting it.
            const auto start = std::chrono::steady_clock::now();
            pm::SettingsWindow window(navigation, std::move(parts));
            window.present();
            spin([&probe] { return probe && probe->painted; });
            // Taken inside the block, before the window is destroyed at its end, so teardown isn't
            // counted.
            painted = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        g_firstPaint.add(painted);
    }
}

} // namespace

// With a minimum time the library may call the function several times with growing iteration
// counts, and the runs of those trial calls enter the printed median too.
BENCHMARK(saveWithRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(secretToolStores)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(firstPaintOnModels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv)
{
    const QTemporaryDir config;
    // Set before the benchmarks run, so that settings code following this variable writes to the
    // temporary folder, which lasts until main returns.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    pm::bench::runBenchmarks<QApplication>(argc, argv);
    // The ratio needs both sets of runs. For example, 12 ms against 16 ms prints 0.750, and below
    // 1 means that saving with the refresh was faster.
    if (hasKeyring())
        std::printf("save with refresh %.2f ms, secret-tool store %.2f ms (%.3f x secret-tool, target 1)\n",
                    g_saves.median() * 1e3, g_secretTool.median() * 1e3, g_saves.median() / g_secretTool.median());
    else
        std::printf("keyring saves skipped: run under scripts/keyring-harness.sh\n");
    std::printf("first paint on Models with a 2 s Claude Code lookup: %.1f ms (target 150)\n", g_firstPaint.median() * 1e3);
    return 0;
}
