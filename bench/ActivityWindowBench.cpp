// Typing "recording" key by key into the Activity window's search over 5,000 entries (a fifth
// with three lines of details), the window drawn offscreen: each keystroke until the list is
// updated and painted, the 95th percentile reported. Then a warm search of the same word over
// the same entries, to compare with `grep -F -i -c recording` on the activity file written
// here with those entries (its path is printed).

#include "Activity/ActivityFilter.h"
#include "Activity/ActivityLog.h"
#include "Activity/ActivitySearchIndex.h"
#include "Activity/ActivityStore.h"
#include "Platform/UserDefaults.h"
#include "UI/ActivityList.h"
#include "UI/ActivityListModel.h"
#include "UI/ActivityLogBar.h"
#include "UI/ActivityLogView.h"
#include "UI/ActivityWindow.h"
#include "UI/ActivityWindowController.h"
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace pm;
using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;

constexpr int kEntries = 5000;
// In lower case, while the messages begin with "Recording", so the search has to ignore case, as
// grep does with -i.
const QString kWord = QStringLiteral("recording");

// Filled in by the benchmarks and printed by main() once they have finished.
QString g_activityFile;
int g_matches = 0;
double g_keystrokeP95 = 0;

// Two calls give the same texts, levels and categories in the same order, but new ids and a new
// start time. Messages 0 and 6 of the eight hold the searched word, so 2 × 625 = 1,250 of the
// 5,000 messages match.
QList<ActivityEntry> makeEntries()
{
    static const char* const kMessages[] = {
        "Recording started (take %1)", "Zoom call %1 detected", "Transcription finished in %1 s", "Named %1 speakers",
        "Answer written for prompt %1", "Microphone changed to USB Audio %1", "Recording saved as Standup %1",
        "Settings changed (%1)",
    };
    const QList<Category> categories = allCategories();
    const QList<Level> levels = allLevels();
    QList<ActivityEntry> entries;
    // One entry a minute, the last a minute before now. 5,000 minutes are about 3.5 days, so the
    // entries fall on four or five calendar days.
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - qint64(kEntries) * 60000;
    for (int i = 0; i < kEntries; ++i) {
        std::optional<QString> details;
        // arg() fills the lowest number first: %1 takes the day, held to 1 to 28, then both %2
        // take i. Entry 30 gives "2026-12-3 Call 30.m4a".
        if (i % 5 == 0)
            details = QStringLiteral("/home/user/Parleyminder/2026-12-%1 Call %2.m4a\nHTTP 401 from the provider\n"
                                     "Résumé of the attempt number %2")
                          .arg(1 + i % 28)
                          .arg(i);
        // The 8 is the length of kMessages and has to change with it.
        entries.append(ActivityEntry{QUuid::createUuid(), QDateTime::fromMSecsSinceEpoch(start + qint64(i) * 60000, Qt::UTC),
                                     levels[i % levels.size()], categories[i % categories.size()],
                                     QString::fromLatin1(kMessages[i % 8]).arg(i), details});
    }
    return entries;
}

// The same entries as the program writes them, for grep to read.
void writeActivityFile(const QList<ActivityEntry>& entries)
{
    const QString folder = bench::folder("activity-window");
    ActivityStore store(folder, 1LL << 30);
    // The folder has a fixed name, so entries left by an earlier run would otherwise add to grep's
    // count.
    store.removeAll();
    for (const ActivityEntry& entry : entries)
        store.append(entry);
    // The store may still be writing after append() returns; grep needs the complete file.
    store.waitUntilWritten();
    g_activityFile = store.currentFilePath();
}

void typeTheWord(benchmark::State& state)
{
    const QList<ActivityEntry> entries = makeEntries();
    writeActivityFile(entries);
    // No store, so recording here writes no file, and room for exactly kEntries, so that the
    // window starts with all of them.
    ActivityLog log(nullptr, kEntries, kEntries, false);
    for (const ActivityEntry& entry : entries)
        log.record(entry);
    ActivityWindowController controller(log, *UserDefaults::suite(QStringLiteral("bench-activity")));
    // Has to come before window(), whose result is dereferenced at once.
    controller.show(std::nullopt);
    ActivityWindow& window = *controller.window();
    QLineEdit& search = *window.logView()->bar()->searchField();
    ActivityList& list = *window.logView()->list();
    // Lets the window finish its first showing, so that this work isn't charged to the first
    // keystroke.
    QCoreApplication::processEvents();
    std::vector<double> keystrokes;
    for (auto _ : state) {
        // Each pass starts from the full list, already painted, and none of this is timed. The
        // first letter is thus always typed into an empty field.
        search.clear();
        QCoreApplication::processEvents();
        window.repaint();
        for (const QChar c : kWord) {
            keystrokes.push_back(bench::seconds([&] {
                search.insert(QString(c));
                // Delivers what the keystroke queued without waiting for the event loop; repaint()
                // then draws at once, so the time ends with the painted list and not with a
                // scheduled update.
                QCoreApplication::sendPostedEvents();
                window.repaint();
            }));
        }
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    // Ten passes of nine letters give 90 times; index 90 * 95 / 100 = 85 picks the fifth largest.
    g_keystrokeP95 = keystrokes.empty() ? 0 : keystrokes[keystrokes.size() * 95 / 100];
    state.counters["keystroke_p95_ms"] = g_keystrokeP95 * 1e3;
    state.counters["days_shown"] = double(list.listModel().rowCount());
}

void warmSearch(benchmark::State& state)
{
    const QList<ActivityEntry> entries = makeEntries();
    ActivitySearchIndex index;
    const ActivityFilter filter{kWord, std::nullopt, Level::info};
    // The first search, left out of the timing, fills the index. The loop must go on with this
    // same list, since another makeEntries() would bring entries with other ids.
    filter.apply(entries, index);
    for (auto _ : state) {
        const QList<ActivityEntry> shown = filter.apply(entries, index);
        g_matches = int(shown.size());
        benchmark::DoNotOptimize(shown.constData());
    }
    state.counters["matches"] = g_matches;
}

} // namespace

// A fixed number of passes, so the percentile always rests on the same number of keystrokes.
BENCHMARK(typeTheWord)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(warmSearch)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The window's frame goes to a folder of the run's own, never the user's defaults.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Has to be set before runBenchmarks creates the QApplication. A platform already chosen is
    // kept, so the window can also be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::runBenchmarks<QApplication>(argc, argv);
    std::printf("Keystroke to painted list, 95th percentile: %.2f ms; warm search: %d matches.\n"
                "Compare: time grep -F -i -c %s '%s'\n",
                g_keystrokeP95 * 1e3, g_matches, qPrintable(kWord), qPrintable(g_activityFile));
    return 0;
}
