// How long a keystroke in the Prompts tab's text editor takes until the defaults file holding
// every prompt has been replaced: 20 stored prompts of 4 KB each, 200 characters typed into one,
// each keystroke storing the whole prompt list, offscreen. No tool does this job, so nothing is
// compared; the target is a p95 of 16 ms or less on ext4.

#include "App/AppSettings.h"
#include "Foundation/MainQueue.h"
#include "Models/MemorySecrets.h"
#include "Models/ModelCatalog.h"
#include "Models/ModelCatalogStore.h"
#include "Network/MockTransport.h"
#include "Platform/UndoManager.h"
#include "Platform/UserDefaults.h"
#include "Settings/PromptsSettingsView.h"

#include "BenchTiming.h"
#include "Platform/UserDefaultsStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Types into the real settings view and times each keystroke until the insertion returns, by which
// point the defaults file must have been replaced. The settings are filled first, then the view is
// shown over them, and the loop checks the file's inode around every key. The times go to a
// file-level record, from which main prints the median and p95.
constexpr int kPrompts = 20;
constexpr int kPromptBytes = 4096;
constexpr int kKeystrokes = 200;

pm::bench::Runs g_keystrokes;

// Takes a copy, so sorting leaves the caller's order alone. For 200 values the index is 200 * 95 /
// 100 = 190, the 191st smallest; it stays below the size for any count, and an empty list gives 0.
double p95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() * 95 / 100];
}

// A new file moved over the old one has another inode, while writing in place keeps it. A failed
// stat gives 0.
ino_t inode(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

void typing(benchmark::State& state)
{
    QTemporaryDir cache;
    // The catalog is there because the view needs one. Its transport answers 500 to everything and
    // its secrets live in memory, so nothing reaches the network or a real key store.
    pm::ModelCatalog catalog({cache.path(), std::nullopt, 86400, 21600, [] { return QDateTime::currentDateTimeUtc(); }},
                             std::make_shared<pm::MockTransport>(
                                 [](const pm::HTTPRequest&, int) { return pm::MockTransport::response(500); }),
                             std::nullopt, pm::CredentialStore{std::make_shared<pm::MemorySecrets>(), {}},
                             [](pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
    auto defaults = pm::UserDefaults::suite(QStringLiteral("prompts-typing"));
    pm::AppSettings settings(defaults, [] { return QString(); });
    QList<pm::AnalysisPrompt> prompts;
    for (int index = 0; index < kPrompts; ++index) {
        pm::AnalysisPrompt prompt;
        prompt.name = QStringLiteral("Prompt %1").arg(index + 1);
        prompt.text = QString(kPromptBytes, QLatin1Char('a' + index % 26));
        prompts.append(prompt);
    }
    // Stored before the view is built, so that it opens on the full list.
    settings.setAnalysisPrompts(prompts);
    pm::UndoManager undo;
    pm::PromptsSettingsView view(settings, catalog, &undo, [] { return false; });
    view.resize(640, 900);
    view.show();
    QCoreApplication::processEvents();
    auto* editor = view.findChild<QPlainTextEdit*>();

    std::vector<double> times;
    for (auto _ : state) {
        for (int key = 0; key < kKeystrokes; ++key) {
            const ino_t before = inode(defaults->filePath());
            QTextCursor cursor = editor->textCursor();
            cursor.movePosition(QTextCursor::End);
            // Only the insertion is timed. Moving the cursor and reading the inode stay outside.
            times.push_back(pm::bench::seconds([&] { cursor.insertText(QStringLiteral("x")); }));
            // Checked before events are processed, so a save put off to the event loop counts as
            // an error and not as a fast keystroke.
            if (inode(defaults->filePath()) == before)
                state.SkipWithError("a keystroke didn't replace the defaults file");
            // Lets repaints and other queued work finish between keys, outside the timed part.
            QCoreApplication::processEvents();
        }
    }
    g_keystrokes.runs = times;
    state.counters["p95_ms"] = p95(times) * 1e3;
}

} // namespace

// One iteration already holds 200 keystrokes, and another would go on lengthening the same prompt.
// The library's own time covers the whole iteration, so the p95 counter is the figure to read.
BENCHMARK(typing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Set before the defaults store is created, so the prompts land in the temporary folder and
    // not in the user's settings. The file system of that folder is therefore the one measured.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    const pm::UserDefaultsStore defaults;
    pm::MainQueue::markMainThread();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%d keystrokes, %d prompts of %d bytes: keystroke to defaults file replaced, median %.2f ms, p95 %.2f ms "
                "(target p95 <= 16 ms)\n",
                kKeystrokes, kPrompts, kPromptBytes, g_keystrokes.median() * 1e3, p95(g_keystrokes.runs) * 1e3);
    return 0;
}
