// Reading a 100 MB streamed chat answer with ServerSentEvents, in the 16,384-byte pieces the
// transport hands over, against `grep -c '^data: '` over the same file, in the same run
// (target: at most 3 times grep); and the token estimate of a 660,000-character transcript
// (target: under 2 ms).

#include "Analysis/ServerSentEvents.h"
#include "Analysis/TextRequest.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qint64 kStreamBytes = 100'000'000;
constexpr qint64 kPiece = 16384;
constexpr int kTranscriptCharacters = 660'000;

using pm::bench::Timing;

// Each gathers seconds and runs over all the calls the library makes to a benchmark, its trial
// rounds included; main() prints the means.
Timing g_reader;
Timing g_grep;
Timing g_estimate;

// Chunks as OpenRouter streams them, a keep-alive comment now and then, and the end mark.
struct Fixture {
    // Declared before path, which is built from it: members are initialised in the order of their
    // declaration. The file goes when the fixture is destroyed at exit.
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
    // The count readStream must arrive at, the end mark included.
    qint64 events = 0;

    Fixture() : path(dir.filePath("stream.txt"))
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        QByteArray block;
        // Counts the bytes written and those still in the block, so the file passes kStreamBytes
        // by no more than about one chunk and the end mark.
        for (qint64 i = 0; bytes + block.size() < kStreamBytes; ++i) {
            // A comment is no event, so it isn't counted. Its CRLF line ends, beside the plain LF
            // of the data, make the reader handle both.
            if (i % 500 == 0)
                block += ": OPENROUTER PROCESSING\r\n\r\n";
            // The two bytes of é let a piece end in the middle of a character, as well as in the
            // middle of a line.
            block += "data: {\"id\":\"gen-1750000000-AbCdEf\",\"provider\":\"Acme\",\"model\":\"acme/big\",\"object\":"
                     "\"chat.completion.chunk\",\"created\":1750000000,\"choices\":[{\"index\":0,\"delta\":{\"role\":"
                     "\"assistant\",\"content\":\"word " + QByteArray::number(i % 1000) + " caf\xC3\xA9 \"},"
                     "\"finish_reason\":null}]}\n\n";
            ++events;
            // Written out about every megabyte, so the whole stream never sits in memory.
            if (block.size() > (1 << 20)) {
                bytes += file.write(block);
                block.clear();
            }
        }
        bytes += file.write(block + "data: [DONE]\n\n");
        ++events;
    }
};

// main() makes the first call, before any benchmark, so writing the file is never part of a
// measured time.
const Fixture& fixture()
{
    static const Fixture made;
    return made;
}

void readStream(benchmark::State& state)
{
    const Fixture& f = fixture();
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (auto _ : state) {
        qint64 events = 0;
        g_reader.total += pm::bench::seconds([&] {
            QFile file(f.path);
            if (!file.open(QIODevice::ReadOnly))
                std::abort();
            pm::ServerSentEvents reader;
            // Ends at 0, the end of the file, and at -1, an error; a read that broke off shows as
            // missing events below. The buffer is overwritten at each turn, so the events are
            // counted and not kept. The last piece is shorter, hence the view of got bytes.
            for (qint64 got; (got = file.read(piece.data(), kPiece)) > 0;)
                events += reader.read(QByteArrayView(piece.constData(), got)).size();
            events += reader.finish().size();
        });
        ++g_reader.runs;
        // Guards the timing: a reader that is quick because it drops or splits events fails here.
        if (events != f.events)
            state.SkipWithError("events lost");
    }
}

void grepData(benchmark::State& state)
{
    const QByteArray command = "grep -c '^data: ' '" + QFile::encodeName(fixture().path) + "' > /dev/null";
    for (auto _ : state) {
        g_grep.total += pm::bench::seconds([&] {
            // grep exits with 0 only if a line matched, so a missing file and one without data
            // lines both end in an error.
            if (std::system(command.constData()) != 0)
                state.SkipWithError("grep failed");
        });
        ++g_grep.runs;
    }
}

void estimateTranscript(benchmark::State& state)
{
    pm::TextRequest request;
    request.system = QString(338, u'x');
    request.prompt = QStringLiteral("Sum up {{title}}.");
    // Mixes ASCII, umlauts and Japanese, so the estimate can't get by on plain ASCII. Every
    // character here is a single QChar, so size() counts characters.
    const QString line = QString::fromUtf8("[00:12:34] Speaker 2: Wir sollten das Budget prüfen, 会議は来週です. ");
    while (request.transcript.size() < kTranscriptCharacters)
        request.transcript += line;
    // The loop overshoots by up to a line; this cuts the transcript to the exact length.
    request.transcript.truncate(kTranscriptCharacters);
    for (auto _ : state) {
        qint64 tokens = 0;
        g_estimate.total += pm::bench::seconds([&] { tokens = request.estimatedTokens(); });
        ++g_estimate.runs;
        // Keeps the compiler from dropping an estimate whose result nothing else uses.
        benchmark::DoNotOptimize(tokens);
    }
}

} // namespace

// Real time, since grep works in a child process, whose CPU time isn't counted as this one's.
BENCHMARK(grepData)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(readStream)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(estimateTranscript)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("stream: %.1f MB, %lld events\n", double(fixture().bytes) / 1e6, static_cast<long long>(fixture().events));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The means are in seconds, hence 1e3. A reader at 100 ms against grep at 40 ms prints 2.50.
    std::printf("grep -c '^data: ': %.1f ms; ServerSentEvents in %lld-byte pieces: %.1f ms (%.2f x grep, target 3); "
                "estimate of %d characters: %.3f ms (target 2)\n",
                g_grep.mean() * 1e3, static_cast<long long>(kPiece), g_reader.mean() * 1e3,
                g_reader.mean() / g_grep.mean(), kTranscriptCharacters, g_estimate.mean() * 1e3);
    return 0;
}
