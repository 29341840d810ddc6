// The detail pane's transcript load alone, without any view: reading and parsing hostile
// transcript files (200 MB of lines, one line of 10 MB, 100,000 speakers). For each: the time
// until the whole transcript is in, the peak growth of resident memory during the read and
// what the read transcript keeps resident, both against the file's size; and, loading it in
// the background, the time until the main thread has the first lines (none for a file whose
// beginning settles no line) and the whole. The files are written once into the temporary
// folder.

#include "BenchFiles.h"
#include "HostileTranscripts.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "QtBenchMain.h"
#include "ResidentMemory.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

using Kind = pm::bench::HostileTranscript;

// Written once: making 200 MB of lines takes a while.
QString keptTranscript(Kind kind)
{
    static const char* names[] = {"huge.txt", "long-line.txt", "speakers.txt"};
    const QString path = pm::bench::folder("TranscriptLoad") + u'/' + QLatin1String(names[int(kind)]);
    const QString done = path + QStringLiteral(".complete");
    if (QFile::exists(done))
        return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    pm::bench::writeHostileTranscript(file, kind);
    file.close();
    QFile(done).open(QIODevice::WriteOnly);
    return path;
}

void reading(benchmark::State& state, Kind kind)
{
    const QString path = keptTranscript(kind);
    const double bytes = double(QFileInfo(path).size());
    for (auto _ : state) {
        const qint64 before = pm::bench::statusKB("VmRSS");
        pm::bench::resetPeak();
        QElapsedTimer clock;
        clock.start();
        const pm::RecordingDetailModel::TranscriptState loaded = pm::RecordingDetailModel::read(path);
        state.counters["whole_ms"] = double(clock.elapsed());
        state.counters["segments"] = double(loaded.transcript.segments.size());
        state.counters["peak_growth_per_file_byte"] = double(pm::bench::statusKB("VmHWM") - before) * 1e3 / bytes;
        state.counters["kept_per_file_byte"] = double(pm::bench::statusKB("VmRSS") - before) * 1e3 / bytes;
    }
    state.counters["file_MB"] = bytes / 1e6;
}

void loading(benchmark::State& state, Kind kind)
{
    const QString path = keptTranscript(kind);
    for (auto _ : state) {
        pm::RecordingDetailModel model;
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 previewed = -1;
        QObject::connect(&model, &pm::RecordingDetailModel::previewChanged, [&] {
            if (model.preview())
                previewed = clock.elapsed();
        });
        QObject::connect(&model, &pm::RecordingDetailModel::changed, &loop, &QEventLoop::quit);
        clock.start();
        model.load(path);
        loop.exec();
        state.counters["first_lines_ms"] = double(previewed);
        state.counters["whole_ms"] = double(clock.elapsed());
    }
}

BENCHMARK_CAPTURE(loading, huge_200MB, Kind::huge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(loading, one_10MB_line, Kind::longLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(loading, speakers_100000, Kind::speakers)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(reading, huge_200MB, Kind::huge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(reading, one_10MB_line, Kind::longLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(reading, speakers_100000, Kind::speakers)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks(argc, argv);
}
