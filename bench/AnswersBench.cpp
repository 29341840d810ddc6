// Answers copied and drawn, offscreen. A 20 KB answer made of every kind of block: copied in the
// standard form (RTF, HTML and the source) against pandoc turning the same text into HTML and
// into RTF, in the same run (target: 0.2 of pandoc's time or less); and the answer view built
// from it and drawn at 720 points, its rows read (target: 16 ms or less). Figures are medians.

#include "MainWindow/Answers/MarkdownCopy.h"
#include "MainWindow/Answers/MarkdownView.h"
#include "UI/InlineMarkdown.h"
#include "UI/Pasteboard.h"

#include "BenchTiming.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString twentyKilobyteAnswer()
{
    const QString section = QStringLiteral(
        "## Decisions\nThe team agreed to *ship* on **Friday** after the `release-2` checks and "
        "[the plan](https://example.org/plan).\n\n- Dana owns the launch notes\n  - Sam reviews them\n"
        "- [ ] Book the room\n- [x] Send the agenda\n1. Freeze the branch\n2) Tag the build\n"
        "> We can't move the date again.\n```\nmake release VERSION=2\n```\n---\n");
    QString answer;
    while (answer.toUtf8().size() < 20 * 1024)
        answer += section;
    return answer;
}

bool runPandoc(const QString& input, const QString& to)
{
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("gfm"), QStringLiteral("-t"), to,
                                            QStringLiteral("-s"), input});
    return pandoc.waitForFinished(120000) && pandoc.exitCode() == 0 && !pandoc.readAllStandardOutput().isEmpty();
}

void BM_CopyVersusPandoc(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty()) {
        state.SkipWithError("needs pandoc (scripts/setup.sh installs it)");
        return;
    }
    const QString answer = twentyKilobyteAnswer();
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("answer.md"));
    QFile file(input);
    file.open(QIODevice::WriteOnly);
    file.write(answer.toUtf8());
    file.close();
    pm::Pasteboard& pasteboard = pm::Pasteboard::named(QStringLiteral("bench.answers"));
    pm::bench::Runs ours;
    pm::bench::Runs pandoc;
    for (auto _ : state) {
        ours.add(pm::bench::seconds([&] { pm::MarkdownCopy::write(answer, pm::MarkdownCopy::Form::standard, pasteboard); }));
        bool converted = true;
        pandoc.add(pm::bench::seconds([&] {
            converted = runPandoc(input, QStringLiteral("html")) && runPandoc(input, QStringLiteral("rtf"));
        }));
        if (!converted)
            state.SkipWithError("pandoc failed");
    }
    state.counters["copy_ms"] = ours.median() * 1000;
    state.counters["pandoc_ms"] = pandoc.median() * 1000;
    state.counters["ratio"] = ours.median() / pandoc.median();
}

void BM_AnswerViewLaidOut(benchmark::State& state)
{
    const QString answer = twentyKilobyteAnswer();
    pm::bench::Runs runs;
    for (auto _ : state) {
        // Shown at its width first, as in the window: a hidden widget takes a new size only once shown.
        pm::MarkdownView view(nullptr, [](const QUrl&) {});
        view.resize(800, 800);
        view.show();
        QCoreApplication::sendPostedEvents();
        runs.add(pm::bench::seconds([&] {
            view.setAnswer(answer);
            while (!view.isComplete())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            view.repaint();
        }));
        // The column: 720 points of text after the padding, the line's end within it.
        const QRect last = view.characterRect(view.text().indexOf(QStringLiteral("\n")) - 1);
        if (last.left() < pm::MarkdownView::kPadding || last.right() > pm::MarkdownView::kPadding + 720)
            state.SkipWithError("the answer wasn't drawn in a column of 720 points");
    }
    state.counters["view_ms"] = runs.median() * 1000;
}

// The part of the view's time spent reading the blocks and their inline marks.
void BM_AnswerBlocksAndRuns(benchmark::State& state)
{
    const QString answer = twentyKilobyteAnswer();
    pm::bench::Runs runs;
    for (auto _ : state) {
        runs.add(pm::bench::seconds([&] {
            for (const pm::MarkdownView::Block& block : pm::MarkdownView::blocks(answer))
                benchmark::DoNotOptimize(pm::InlineMarkdown::runs(block.text));
        }));
    }
    state.counters["blocks_ms"] = runs.median() * 1000;
}

BENCHMARK(BM_CopyVersusPandoc)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerViewLaidOut)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerBlocksAndRuns)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks<QApplication>(argc, argv);
    return 0;
}
