// Release notes shown in the Software Update window, offscreen: the window's view given an
// offered release whose notes are hostile to the inline reader, timed from the new state to the
// laid-out notes. Cases: adjacent links of every scheme kind, links at the start and end of
// every line, emphasis nested around links, and 10,000 links in one line. Target: 100 ms or
// less each (the median). No tool does this job, so nothing is compared.

#include "BenchTiming.h"
#include "QtBenchMain.h"
#include "Update/UpdateView.h"
#include "Update/UpdateViewState.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBrowser>
#include <benchmark/benchmark.h>

namespace {

const QStringList kAddresses{"https://example.com/a", "http://example.com/b", "mailto:help@example.com",
                             "ftp://a",               "file:///etc/passwd",   "javascript:alert(1)",
                             "parleyminder://open",   "relative/page.html"};

QString adjacentLinks()
{
    QStringList lines;
    for (const QString& first : kAddresses)
        for (const QString& second : kAddresses)
            lines.append(QStringLiteral("x [a](%1)[b](%2)").arg(first, second));
    return lines.join(QLatin1Char('\n'));
}

QString linksAtTheEnds()
{
    QStringList lines;
    for (const QString& address : kAddresses)
        lines.append(QStringLiteral("[start](%1) the middle of the line [end](%1)").arg(address));
    return lines.join(QLatin1Char('\n'));
}

QString nestedEmphasis()
{
    QStringList lines;
    for (const QString& address : kAddresses)
        lines.append(QStringLiteral("**bold [a](%1) *both [b](%1) ~~struck [c](%1)~~* end** *[**in**](%1)*").arg(address));
    return lines.join(QLatin1Char('\n'));
}

QString tenThousandLinks()
{
    QString notes = QStringLiteral("Fixes: ");
    for (int index = 0; index < 10000; ++index)
        notes += QStringLiteral("[n%1](%2/%1)").arg(index).arg(kAddresses.at(index % kAddresses.size()));
    return notes;
}

pm::UpdateViewState offering(const QString& notes)
{
    pm::AppRelease release;
    release.version = {QStringLiteral("0.3.0"), QStringLiteral("120")};
    release.notes = notes;
    return pm::UpdateViewState(pm::UpdatePhase::available(release), pm::AppModel::RecorderState::Kind::idle, false,
                               QStringLiteral("0.2.0"));
}

void shown(benchmark::State& state, const QString& notes)
{
    const pm::UpdateViewState offered = offering(notes);
    const pm::UpdateViewState before = offering(QStringLiteral("Earlier notes"));
    pm::bench::Runs runs;
    for (auto _ : state) {
        pm::UpdateView view([](const QUrl&) {});
        view.render(before);
        view.show();
        QCoreApplication::sendPostedEvents();
        runs.add(pm::bench::seconds([&] {
            view.render(offered);
            benchmark::DoNotOptimize(view.notesBrowser()->document()->documentLayout()->documentSize());
        }));
        if (view.notesBrowser()->document()->isEmpty())
            state.SkipWithError("the notes weren't shown");
    }
    state.counters["median_ms"] = runs.median() * 1000;
    state.counters["target_ms"] = 100;
}

void BM_AdjacentLinksOfEveryScheme(benchmark::State& state)
{
    shown(state, adjacentLinks());
}

void BM_LinksAtTheEndsOfLines(benchmark::State& state)
{
    shown(state, linksAtTheEnds());
}

void BM_EmphasisNestedAroundLinks(benchmark::State& state)
{
    shown(state, nestedEmphasis());
}

void BM_TenThousandLinksInOneLine(benchmark::State& state)
{
    shown(state, tenThousandLinks());
}

BENCHMARK(BM_AdjacentLinksOfEveryScheme)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinksAtTheEndsOfLines)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmphasisNestedAroundLinks)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenThousandLinksInOneLine)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks<QApplication>(argc, argv);
    return 0;
}
