// One run of a fake claude tool that reads a 660,000-character transcript and prints a
// result, through ClaudeCode::run, against `sh fake-claude <args> < transcript > /dev/null`
// started straight from this program, taking turns in the same run.
#include "Analysis/ClaudeCode.h"
#include "Analysis/FakeClaude.h"
#include "BenchTiming.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// POSIX leaves this declaration to the program. runFromShell hands it to posix_spawnp, so sh gets
// the same environment as this process.
extern char** environ;

namespace {

// Counted in QString characters, not bytes: each accented é takes two bytes in UTF-8, so the
// transcript file is a little larger than this number.
constexpr qsizetype kTranscriptCharacters = 660000;

// Every sample is kept, not just a sum, because the report uses medians, which a few slow process
// starts hardly move.
std::vector<double> g_runSeconds;
std::vector<double> g_shellSeconds;

using pm::bench::median;
using pm::bench::seconds;

QString benchFolder()
{
    // The path is fixed, so a later run reuses the folder and overwrites what is in it. mkpath
    // makes the parents too and succeeds when they already exist.
    const QString path = QDir::tempPath() + QStringLiteral("/parleyminder-bench-claude");
    QDir().mkpath(path + QStringLiteral("/work"));
    return path;
}

// Speaker lines of an ordinary call, some with accents, cut to the exact length.
QString transcript()
{
    const QString line = QStringLiteral("[12:34] Speaker 1: On se revoit jeudi pour valider le budget, c'est noté.\n");
    QString text;
    text.reserve(kTranscriptCharacters + line.size());
    while (text.size() < kTranscriptCharacters)
        text += line;
    // The line has 74 characters, so the loop stops after 8,919 of them, at 660,006; this drops
    // the last six and leaves the final line unfinished.
    text.truncate(kTranscriptCharacters);
    return text;
}

QString fakeTool(const QString& folder)
{
    // The script drains its input before it answers, so both ways of starting it pay for passing
    // on the whole transcript. printf gets the JSON as an argument to %s, which leaves its \n as a
    // JSON escape instead of breaking the line.
    return pm::FakeClaude::write(folder, QStringLiteral("cat > /dev/null\n"
                                                        "printf '%s\\n' '{\"type\":\"result\",\"is_error\":false,"
                                                        "\"duration_ms\":2000,\"result\":\"## Summary\\nAlice agrees.\"}'"));
}

// `sh tool args… < transcript > /dev/null`, as a terminal would start it.
bool runFromShell(const QString& tool, const QStringList& arguments, const QString& transcriptPath)
{
    std::vector<QByteArray> words = {"sh", QFile::encodeName(tool)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    // argv only points into the buffers that words owns, so words has to be complete before this
    // loop and stay alive until the spawn has returned.
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray input = QFile::encodeName(transcriptPath);
    // These actions take effect in the child only: descriptors 0 and 1 of the benchmark itself
    // stay as they are, and the child's standard error is inherited.
    posix_spawn_file_actions_addopen(&actions, 0, input.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "sh", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: posix_spawnp reports failure by its return value, pid means something
    // only after a successful spawn, and status only once waitpid has returned that pid.
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ClaudeCodeRunVersusShell(benchmark::State& state)
{
    const QString folder = benchFolder();
    const QString tool = fakeTool(folder);
    const QString text = transcript();
    const QString transcriptPath = folder + QStringLiteral("/transcript.txt");
    QFile file(transcriptPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        state.SkipWithError("can't write the transcript");
    file.close();
    // Both sides get this same list, so the fake tool is started with equal arguments either way.
    const QStringList arguments = pm::ClaudeCode::arguments(QStringLiteral("haiku"), pm::Effort::high,
                                                            QStringLiteral("SYSTEM"), QStringLiteral("Summarize."));
    for (auto _ : state) {
        // The two are timed in pairs within one iteration, so a slow spell of the machine falls on
        // both medians and not on one side of the ratio.
        g_shellSeconds.push_back(seconds([&] {
            if (!runFromShell(tool, arguments, transcriptPath))
                state.SkipWithError("sh failed");
        }));
        g_runSeconds.push_back(seconds([&] {
            const pm::ClaudeCode::Result result =
                pm::ClaudeCode::run(tool, arguments, text, folder + QStringLiteral("/work"), 900);
            benchmark::DoNotOptimize(result.text.size());
        }));
    }
    QFile::remove(tool);
    state.counters["run_ms"] = median(g_runSeconds) * 1000;
    state.counters["sh_ms"] = median(g_shellSeconds) * 1000;
    state.counters["ratio"] = median(g_runSeconds) / median(g_shellSeconds);
}

// The count is fixed, which gives each median 50 samples. Real time is needed because much of the
// work happens in child processes, which this thread's CPU time leaves out.
BENCHMARK(BM_ClaudeCodeRunVersusShell)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The vectors stay empty when a filter on the command line leaves the benchmark out; there is
    // no median to print then.
    if (!g_runSeconds.empty()) {
        const double run = median(g_runSeconds);
        const double shell = median(g_shellSeconds);
        std::printf("median ClaudeCode::run %.2f ms, sh %.2f ms, ratio %.2f (target <= 1.2)\n", run * 1000, shell * 1000,
                    run / shell);
    }
    return 0;
}
