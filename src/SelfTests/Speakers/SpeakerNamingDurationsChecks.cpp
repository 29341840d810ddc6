/*
 * Checks how long each transcript line is taken to last, from the next line's start, the
 * recording's length or the text itself. Small segment lists go through SpeakerSamples::durations,
 * and the results are compared by index with exact seconds. The cases cover untimed lines, long
 * silences, a missing recording, timestamps out of order and Japanese text.
 */
#include "SelfTests/Speakers/SpeakerNamingDurationsChecks.h"

#include "Foundation/DebugText.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Speakers/SpeakerNamingFixtures.h"
#include "Transcription/SpeakerSamples.h"

#include <algorithm>

namespace pm {

namespace {

using Durations = QList<std::optional<double>>;

Durations durations(const QList<Transcript::Segment>& segments, std::optional<double> audioDuration)
{
    return SpeakerSamples::durations(Transcript{{}, segments, std::nullopt, false}, audioDuration);
}

// The duration at the index; none when absent or past the list's end.
std::optional<double> at(const Durations& durations, qsizetype index)
{
    return index < durations.size() ? durations[index] : std::nullopt;
}

} // namespace

void SpeakerNamingDurationsChecks::checkDurations()
{
    SelfTest::print(QStringLiteral("\nSegment durations"));
    const QString& longLine = SpeakerNamingFixtures::longLine();
    const QString s1 = QStringLiteral("Speaker 1");
    const QString s2 = QStringLiteral("Speaker 2");
    // The gaps are 5 s, 6 s (5 to 11, over the untimed line), 19 s (11 to 30) and, with 42 s of
    // recording, 12 s. A long line may last 150 × 0.125 = 18.75 s, so the limit leaves its gaps
    // alone; "OK." is held to the 1 s minimum.
    const QList<Transcript::Segment> a{
        {0.0, s1, longLine},  {5.0, s2, longLine}, {std::nullopt, std::nullopt, {}}, {11.0, s1, QStringLiteral("OK.")},
        {30.0, s2, longLine},
    };
    const Durations withLength = durations(a, 42);
    // The list is copied into the detail, which therefore doesn't depend on the caller's list when
    // it is asked for.
    const auto written
        = [](const Durations& list) { return [list] { return SpeakerNamingFixtures::optionalNumbers(list); }; };

    check(at(withLength, 0) == 5.0, QStringLiteral("a segment lasts until the next one starts"), written(withLength));
    // at() gives none for a missing entry too, so the size is checked first: the untimed line must
    // have an entry, and it must be empty.
    check(at(withLength, 1) == 6.0 && withLength.size() > 2 && !withLength[2],
          QStringLiteral("lines without a timestamp are skipped and get no duration"), written(withLength));
    check(at(withLength, 3) == 1.0,
          QStringLiteral("a short \"OK.\" before a long silence lasts 1 s, not the 19 s until the next line"),
          written(withLength));
    check(at(withLength, 4) == 12.0, QStringLiteral("the last segment lasts until the end of the recording"),
          written(withLength));
    const Durations withoutLength = durations(a, std::nullopt);
    check(at(withoutLength, 4) == 10.0,
          QStringLiteral("without the recording, the last one is estimated from its words (150 characters: 10 s)"),
          written(withoutLength));

    // The first gap is 10 to 10, so 0 s; the second is 10 to 8, so -2 s, raised to 0.
    const Durations outOfOrder = durations({{10.0, s1, longLine}, {10.0, s2, longLine}, {8.0, s1, longLine}}, 20);
    check(at(outOfOrder, 0) == 0.0 && at(outOfOrder, 1) == 0.0,
          QStringLiteral("timestamps out of order give 0 s, never less"), written(outOfOrder));
    const Durations untimed = durations({{std::nullopt, s1, longLine}}, 60);
    check(untimed == Durations{10.0}, QStringLiteral("without timestamps, durations are estimated from the text"),
          written(untimed));

    const QString japanese = QStringLiteral("今日は皆さんと来年の予算について話し合いましょう");
    // The longest time a text may take, at least 1 s. Counted as letters, these 24 characters
    // would give 24 × 0.125 = 3 s; passing 5 s needs a spoken length above 40.
    const double longest = std::max(1.0, 0.125 * SpeakerSamples::spokenLength(japanese));
    check(longest > 5, QStringLiteral("Japanese or Chinese characters count as syllables, not letters"),
          [longest] { return DebugText::number(longest) + QStringLiteral(" s"); });
}

} // namespace pm
