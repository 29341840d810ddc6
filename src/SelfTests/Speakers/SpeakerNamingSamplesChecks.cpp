/*
 * Checks how a speaker's samples are chosen, first with bare candidates, then through playback
 * windows, and last with whole transcripts. The candidates go straight to the picking function, so
 * each rule of preference can be tried alone with made-up times. The transcripts then show the
 * same rules at work on lines whose lengths follow from their start times, and on lines without
 * times. The helpers reduce samples to starts or durations, which are compared in the order
 * returned.
 */
#include "SelfTests/Speakers/SpeakerNamingSamplesChecks.h"

#include "Foundation/DebugText.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Speakers/SpeakerNamingFixtures.h"
#include "Transcription/SpeakerSamples.h"

#include <QSet>
#include <tuple>

namespace pm {

namespace {

using Samples = QList<SpeakerSample>;
using Candidate = std::tuple<qsizetype, double, double>; // segment index, start, duration

// Every candidate gets the same text, so a choice can depend only on index, start and duration.
Samples candidates(const QList<Candidate>& list)
{
    Samples samples;
    for (const auto& [index, start, duration] : list)
        samples.append({index, start, duration, QStringLiteral("Words")});
    return samples;
}

// Uses the same limit constant as the selection code; the lists expected below assume that it is
// three.
Samples pickThree(const QList<Candidate>& list)
{
    return SpeakerSamples::pick(candidates(list), SpeakerSamples::kSamplesPerSpeaker);
}

// The starts of the samples that have one, in the order given.
QList<double> starts(const Samples& samples)
{
    QList<double> starts;
    for (const SpeakerSample& sample : samples) {
        if (sample.start)
            starts.append(*sample.start);
    }
    return starts;
}

QList<double> durations(const Samples& samples)
{
    QList<double> durations;
    for (const SpeakerSample& sample : samples)
        durations.append(sample.duration);
    return durations;
}

// Captures the list by value, because the returned function may be called after the caller's
// temporary is gone.
std::function<QString()> writtenNumbers(const QList<double>& numbers)
{
    return [numbers] { return DebugText::list(numbers, DebugText::number); };
}

// Every start of a speaker's samples, none for a sample without one; none without an entry.
std::optional<QList<std::optional<double>>> sampleStarts(const QMap<QString, Samples>& samples, const QString& label)
{
    // Looks the label up without adding it, and keeps "no entry" apart from "an entry with no
    // samples", which value() would merge.
    const auto entry = samples.constFind(label);
    if (entry == samples.cend())
        return std::nullopt;
    QList<std::optional<double>> starts;
    for (const SpeakerSample& sample : *entry)
        starts.append(sample.start);
    return starts;
}

std::function<QString()> writtenStarts(const std::optional<QList<std::optional<double>>>& starts)
{
    return [starts] { return DebugText::optional(starts, SpeakerNamingFixtures::optionalNumbers); };
}

// The segment index is always 0, as the window checks look only at start and duration.
SpeakerSample sample(double start, double duration)
{
    return {0, start, duration, QStringLiteral("Words")};
}

} // namespace

void SpeakerNamingSamplesChecks::checkSampleSelection()
{
    SelfTest::print(QStringLiteral("\nSample selection"));

    // The result is in order of preference, not of time: 5 s at 30, then 25 s at 20, then 1.5 s at
    // 10.
    const QList<double> first = starts(pickThree({{100, 10, 1.5}, {200, 20, 25}, {300, 30, 5}}));
    check(first == QList<double>{30, 20, 10},
          QStringLiteral("3–10 s segments first, then longer ones, then shorter ones"), writtenNumbers(first));

    // Thirty equally long candidates, one a minute from 0 to 1740 s, so length can't decide and
    // only the spread is left.
    QList<Candidate> halfHour;
    for (int i = 0; i < 30; ++i)
        halfHour.append({600 * i, 60 * i, 5});
    const Samples spread = pickThree(halfHour);
    QSet<int> thirds;
    // A third is 600 s long, so the starts 0 to 1740 fall into groups 0, 1 and 2. Three samples
    // covering all three groups means one in each.
    for (const double start : starts(spread))
        thirds.insert(int(start / 600));
    check(spread.size() == 3 && thirds == QSet<int>{0, 1, 2},
          QStringLiteral("among 30 good candidates over 30 min, one sample in each third"),
          writtenNumbers(starts(spread)));

    // The 5 s and 6 s candidates are both taken although they lie only 10 s apart. One place is
    // left for the three of 30 s, and the start at 3000 is the farthest from 100 and 110.
    const QList<double> farApart
        = starts(pickThree({{1000, 100, 5}, {1100, 110, 6}, {10000, 1000, 30}, {20000, 2000, 30}, {30000, 3000, 30}}));
    check(farApart == QList<double>{100, 110, 3000},
          QStringLiteral("every 3–10 s candidate before a longer one, which is then taken far from them"),
          writtenNumbers(farApart));

    // All are under 3 s, so length decides: of 0.5, 1, 2.5, 1.5 and 2 the three longest remain,
    // longest first.
    const QList<double> shortOnes
        = durations(pickThree({{100, 10, 0.5}, {200, 20, 1}, {300, 30, 2.5}, {400, 40, 1.5}, {500, 50, 2}}));
    check(shortOnes == QList<double>{2.5, 2, 1.5},
          QStringLiteral("a speaker who never talks long gets their longest lines"), writtenNumbers(shortOnes));

    // An empty list of candidates must give an empty result.
    check(pickThree({{10, 1, 5}}).size() == 1 && pickThree({}).isEmpty(),
          QStringLiteral("fewer candidates, fewer samples"));

    checkPlaybackWindows();
    checkTranscriptSamples();
}

void SpeakerNamingSamplesChecks::checkPlaybackWindows()
{
    const std::optional<SpeakerSamples::PlaybackWindow> window = SpeakerSamples::playbackWindow(sample(12, 5));
    // 12 s less the 0.2 s lead gives 11.8 s. The lead moves the start but isn't added to the
    // duration.
    check(window == SpeakerSamples::PlaybackWindow{11.8, 5.0},
          QStringLiteral("a sample plays from 0.2 s before its segment, for the segment's duration"), [window] {
              return DebugText::optional(window, [](const SpeakerSamples::PlaybackWindow& shown) {
                  return DebugText::tuple({{QStringLiteral("start"), DebugText::number(shown.start)},
                                           {QStringLiteral("duration"), DebugText::number(shown.duration)}});
              });
          });
    // A missing window becomes -1 for both values, which matches none of the expectations below,
    // so it fails the check.
    const auto windowOf = [](double start, double duration) {
        return SpeakerSamples::playbackWindow(sample(start, duration)).value_or(SpeakerSamples::PlaybackWindow{-1, -1});
    };
    check(windowOf(60, 20).duration == 8, QStringLiteral("…for at most 8 s"));
    // 0.1 less 0.2 would be -0.1, so the start is held at 0.
    check(windowOf(0.1, 5).start == 0, QStringLiteral("…never from before the recording's start"));
    check(windowOf(30, 0.4).duration == 1, QStringLiteral("…and at least 1 s"));
}

// Needs at least five sentences from the suite. The first transcript has times and is given a
// recording length; the second has neither.
void SpeakerNamingSamplesChecks::checkTranscriptSamples()
{
    const QStringList& sentence = sentences();
    const QString s1 = QStringLiteral("Speaker 1");
    const QString s2 = QStringLiteral("Speaker 2");
    const QString s3 = QStringLiteral("Speaker 3");
    const Transcript timed{{},
                           {{0.0, s1, sentence[0]},
                            {6.0, s2, QStringLiteral("Yes.")},
                            {7.0, s1, sentence[1]},
                            {15.0, s2, QStringLiteral("Right, OK.")},
                            {17.0, s3, QStringLiteral(" ")},
                            {18.0, s1, sentence[0] + QLatin1Char(' ') + sentence[1]},
                            {30.0, s2, sentence[2]}},
                           std::nullopt,
                           false};
    const QMap<QString, Samples> samples = SpeakerSamples::samples(timed, 25);
    const auto first = sampleStarts(samples, s1);
    // The 12 s line comes last because it is outside the preferred 3–10 s, although it is the
    // longest.
    check(first == QList<std::optional<double>>{0.0, 7.0, 18.0},
          QStringLiteral("in a transcript: the 6 s and 8 s lines, then the 12 s one"), writtenStarts(first));
    const auto second = sampleStarts(samples, s2);
    // The 2 s line at 15 s comes before the 1 s line at 6 s. The line at 30 s must be missing,
    // even though only two samples remain without it.
    check(second == QList<std::optional<double>>{15.0, 6.0},
          QStringLiteral(
              "a speaker with short lines only still gets samples, longest first; none past the recording's end"),
          writtenStarts(second));
    // Tests for the key itself: such a speaker has no entry at all, not an empty list.
    check(!samples.contains(s3), QStringLiteral("a speaker whose lines are empty gets no sample"));

    const Transcript untimed{{},
                             {{std::nullopt, s1, QStringLiteral("Hi.")},
                              {std::nullopt, s1, sentence[3]},
                              {std::nullopt, s2, sentence[4]}},
                             std::nullopt,
                             false};
    // No recording length is given here, and selection must still work.
    const QMap<QString, Samples> texts = SpeakerSamples::samples(untimed, std::nullopt);
    QList<qsizetype> indices;
    bool anyStart = false;
    for (const Samples& list : texts) {
        for (const SpeakerSample& text : list)
            anyStart = anyStart || text.start.has_value();
    }
    // value() gives an empty list for a missing speaker, so the indices then differ from the
    // expected ones.
    for (const SpeakerSample& text : texts.value(s1))
        indices.append(text.segmentIndex);
    // "Hi." is segment 0 and the full sentence is segment 1, so the order 1, 0 shows that the
    // sentence is preferred over the earlier line.
    check(indices == QList<qsizetype>{1, 0} && texts.value(s2).size() == 1 && !anyStart,
          QStringLiteral("without timestamps, samples are text only, full sentences first"));
}

} // namespace pm
