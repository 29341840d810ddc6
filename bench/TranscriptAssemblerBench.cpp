// Assembling a one-hour recording: 12 slices of 5 minutes, 20 s overlaps, about 10,000 words,
// three speakers whose labels change from slice to slice, and the user's own voice.

#include "Transcription/TranscriptAssembler.h"

#include <benchmark/benchmark.h>

using namespace pm;

namespace {

constexpr int kSlices = 12;
constexpr double kSliceLength = 300;
constexpr double kOverlap = 20;
constexpr double kWordSpacing = 0.36; // 10,000 words an hour
// A turn lasts 17 * 0.36 = 6.12 s. timeline() and userActivity() both use this value, which keeps
// the user's own voice on speaker 0's turns.
constexpr int kTurnWords = 17;

// The start is in seconds from the beginning of the recording, and the speaker is 0 to 2, whatever
// the slice.
struct SpokenWord {
    QString text;
    double start;
    int speaker;
};

QList<SpokenWord> timeline()
{
    static const QStringList vocabulary = QStringLiteral(
        "the budget team quarter we need to plan next steps for launch and review numbers with everyone "
        "i think that's right café über naïve 26M costs more than expected so let's agree on a date")
                                              .split(u' ');
    QList<SpokenWord> words;
    // The fixed seed gives the same words in each run, so timings stay comparable.
    quint32 state = 12345;
    for (int i = 0; i * kWordSpacing < kSlices * kSliceLength; ++i) {
        state = state * 1664525u + 1013904223u;
        QString text = vocabulary[(state >> 8) % vocabulary.size()];
        // Both tests read the same bits, so a multiple of 117 gets the full stop and no comma.
        if ((state >> 20) % 9 == 0)
            text += u'.';
        else if ((state >> 20) % 13 == 0)
            text += u',';
        words.append({text, i * kWordSpacing, (i / kTurnWords) % 3});
    }
    return words;
}

// One slice's answer, its times from the audio start, its labels rotated per slice.
SliceTranscription answer(const QList<SpokenWord>& words, const AudioSlice& slice, int index)
{
    SliceTranscription result;
    QStringList texts;
    for (const SpokenWord& word : words) {
        if (word.start < slice.audioStart || word.start >= slice.end)
            continue;
        // Odd slices run 0.05 s late, so a word heard twice has two slightly different times: the
        // one at 280.08 s stays there in slice 0 and comes out at 280.13 s in slice 1.
        const double start = word.start - slice.audioStart + (index % 2 ? 0.05 : 0);
        // Speaker 0 is spk_0 in slice 0 but spk_1 in slice 1, so equal labels don't mean equal
        // speakers.
        const QString label = u"spk_"_qs + QString::number((word.speaker + index) % 3);
        result.words.append(TranscribedWord{word.text, label, start, start + 0.3});
        texts.append(word.text);
    }
    result.text = texts.join(u' ');
    return result;
}

QList<TranscriptAssembler::Part> recording()
{
    const QList<SpokenWord> words = timeline();
    QList<TranscriptAssembler::Part> parts;
    for (int k = 0; k < kSlices; ++k) {
        // Slice 1 covers 300 to 600 s with audio from 280 s, so the words between 280 and 300 s
        // are in slice 0 as well.
        const AudioSlice slice{k * kSliceLength, (k + 1) * kSliceLength, k == 0 ? 0 : k * kSliceLength - kOverlap};
        parts.append({slice, answer(words, slice, k)});
    }
    return parts;
}

MicrophoneActivity userActivity()
{
    QList<MicrophoneActivity::Interval> intervals;
    const double turn = kTurnWords * kWordSpacing;
    // Speaker 0 has every third turn, hence the step of 18.36 s.
    for (double start = 0; start < kSlices * kSliceLength; start += 3 * turn)
        intervals.append({start, start + turn});
    return MicrophoneActivity(intervals);
}

void assembleOneHour(benchmark::State& state)
{
    const QList<TranscriptAssembler::Part> parts = recording();
    const TranscriptAssembler assembler{true, true, kOverlap, OwnVoice{u"Ada"_qs, userActivity()}};
    // Counts the words handed in, with those in an overlap counted twice.
    qsizetype words = 0;
    for (const auto& part : parts)
        words += part.transcription.words.size();
    for (auto _ : state) {
        TranscriptAssembler::Result result = assembler.assemble(parts);
        benchmark::DoNotOptimize(result);
    }
    state.counters["words"] = double(words);
}

} // namespace

BENCHMARK(assembleOneHour)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
