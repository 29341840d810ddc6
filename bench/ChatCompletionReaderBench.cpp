// 16,000 one-token events of a streamed chat answer through ChatCompletionReader, one line
// at a time as the transport hands them over (target: under 40 ms of CPU time per answer).

#include "Analysis/ChatCompletionReader.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kEvents = 16000;

double g_cpuSeconds = 0;
long g_runs = 0;

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The lines of an answer as OpenRouter streams it: one token a chunk, a keep-alive comment
// now and then, the finish, the usage and the end mark.
QByteArrayList answerLines()
{
    QByteArrayList lines;
    for (int i = 0; i < kEvents; ++i) {
        if (i % 500 == 0)
            lines << ": OPENROUTER PROCESSING\n" << "\n";
        lines << "data: {\"id\":\"gen-1750000000-AbCdEf\",\"provider\":\"Acme\",\"model\":\"acme/big\",\"object\":"
                     "\"chat.completion.chunk\",\"created\":1750000000,\"choices\":[{\"index\":0,\"delta\":{\"role\":"
                     "\"assistant\",\"content\":\" w"
                + QByteArray::number(i % 97) + "\"},\"finish_reason\":null,\"native_finish_reason\":null,"
                                               "\"logprobs\":null}]}\n"
              << "\n";
    }
    lines << "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"\"},\"finish_reason\":\"stop\"}]}\n" << "\n"
          << "data: {\"choices\":[],\"usage\":{\"prompt_tokens\":41234,\"completion_tokens\":16000,\"cost\":0.41}}\n"
          << "\n" << "data: [DONE]\n" << "\n";
    return lines;
}

void readAnswer(benchmark::State& state)
{
    const QByteArrayList lines = answerLines();
    for (auto _ : state) {
        const double start = cpuSeconds();
        pm::ChatCompletionReader reader(QStringLiteral("OpenRouter"));
        for (const QByteArray& line : lines)
            reader.read(line);
        const pm::ChatCompletionReader::Answer answer = reader.finish();
        g_cpuSeconds += cpuSeconds() - start;
        ++g_runs;
        if (!answer.usage || answer.text.size() < kEvents * 3)
            state.SkipWithError("the answer wasn't read");
    }
}

} // namespace

BENCHMARK(readAnswer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("ChatCompletionReader, %d one-token events: %.1f ms of CPU time per answer (target: under 40)\n",
                kEvents, g_runs ? g_cpuSeconds / double(g_runs) * 1e3 : 0.0);
    return 0;
}
