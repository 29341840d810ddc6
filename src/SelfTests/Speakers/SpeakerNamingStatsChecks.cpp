/*
 * Checks the figures and texts shown for a speaker: turns, talk time, share of the talk, the
 * written form of a time, and excerpts of long lines. A small transcript with one unlabelled
 * segment gives the statistics, and its times are chosen so that the sums come out whole. The
 * formatting and excerpt checks call their functions directly with values on and around the
 * limits.
 */
#include "SelfTests/Speakers/SpeakerNamingStatsChecks.h"

#include "Foundation/DebugText.h"
#include "Foundation/Graphemes.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Speakers/SpeakerNamingFixtures.h"
#include "Transcription/SpeakerSamples.h"

#include <cmath>

namespace pm {

void SpeakerNamingStatsChecks::checkStatsAndText()
{
    SelfTest::print(QStringLiteral("\nTalk statistics and excerpts"));
    checkTalkStatistics();
    checkExcerpts();
}

void SpeakerNamingStatsChecks::checkTalkStatistics()
{
    const QString& longLine = SpeakerNamingFixtures::longLine();
    const QString s1 = QStringLiteral("Speaker 1");
    const QString s2 = QStringLiteral("Speaker 2");
    // The fourth segment has no time, speaker or text. It stands between two lines of Speaker 2
    // and must neither split that turn nor disturb the talk time.
    const Transcript call{{},
                          {{0.0, s1, longLine},
                           {4.0, s1, longLine},
                           {10.0, s2, longLine},
                           {std::nullopt, std::nullopt, {}},
                           {12.0, s2, longLine},
                           {20.0, s1, longLine}},
                          std::nullopt,
                          false};
    const QMap<QString, SpeakerStats> stats = SpeakerSamples::stats(call, 30);
    // A speaker missing from the result talked 0 times.
    const SpeakerStats first = stats.value(s1);
    const SpeakerStats second = stats.value(s2);

    // Speaker 1's lines at 0 and 4 s are one turn and the line at 20 s is another. Speaker 2's
    // lines at 10 and 12 s count as one.
    check(first.turns == 2 && second.turns == 1, QStringLiteral("consecutive lines of one speaker are one turn"),
          [=] { return QStringLiteral("%1 and %2 turns").arg(first.turns).arg(second.turns); });
    // Speaker 1 has 4 + 6 + 10 s, the last up to the 30 s passed as the recording's length.
    // Speaker 2 has 2 + 8 s, as the segment without a time doesn't end a line.
    check(first.talkTime == 20 && second.talkTime == 10,
          QStringLiteral("talk time adds up the segments, until the recording's end"), [=] {
              return DebugText::number(first.talkTime) + QStringLiteral(" s and ") + DebugText::number(second.talkTime)
                  + QStringLiteral(" s");
          });
    // Shares are parts of all talk time, 20 of 30 s and 10 of 30 s, compared with a tolerance
    // because 2/3 has no exact double.
    check(std::abs(first.share - 2.0 / 3) <= 0.001 && std::abs(first.share + second.share - 1) <= 0.001,
          QStringLiteral("shares of the talk"),
          [=] { return DebugText::number(first.share) + QStringLiteral(", ") + DebugText::number(second.share); });

    // Then the edges, each taken to the nearest whole, halves away from zero: 59.4 s, 59.5 s, 59.5 min.
    QStringList talkTimes;
    // The rounded value picks the unit: 59.5 s becomes 60 s and so "1 min", and 3570 s is 59.5
    // min, which becomes "1 h 00 min". 0.2 s is raised to "1 s" and not shown as zero.
    for (const double seconds : {42.0, 360.0, 3900.0, 0.2, 59.4, 59.5, 3570.0})
        talkTimes.append(SpeakerSamples::formatTalkTime(seconds));
    check(talkTimes
              == QStringList{QStringLiteral("42 s"), QStringLiteral("6 min"), QStringLiteral("1 h 05 min"),
                             QStringLiteral("1 s"), QStringLiteral("59 s"), QStringLiteral("1 min"),
                             QStringLiteral("1 h 00 min")},
          QStringLiteral("talk times read \"42 s\", \"6 min\", \"1 h 05 min\""),
          [=] { return DebugText::list(talkTimes, DebugText::quoted); });
}

void SpeakerNamingStatsChecks::checkExcerpts()
{
    constexpr qsizetype kLimit = 100;
    // "budget" ends at character 94 and "review" would end at 101, so the cut falls before
    // "review". The space before the ellipsis is dropped.
    const QString cut = SpeakerSamples::excerpt(
        u"Thanks everyone for joining today, we have a lot to cover so let's get started with the budget review and "
        u"then hiring.",
        kLimit);
    check(cut
              == QStringLiteral("Thanks everyone for joining today, we have a lot to cover so let's get started with "
                                "the budget…"),
          QStringLiteral("long lines are cut between words at about 100 characters"), [=] { return cut; });
    // Surrounding spaces are trimmed even when nothing is cut, and no ellipsis is added.
    check(SpeakerSamples::excerpt(u"  Short line. ", kLimit) == QStringLiteral("Short line."),
          QStringLiteral("short lines are shown whole"));
    // Two characters repeated 80 times make 160 with no space to cut at, so the limit itself
    // decides.
    const QString unbroken = SpeakerSamples::excerpt(QStringLiteral("予算").repeated(80), kLimit);
    const qsizetype characters = Graphemes::count(unbroken);
    // The ellipsis comes on top of the limit, hence 101. Graphemes are counted, not UTF-16 units.
    check(characters == kLimit + 1 && unbroken.endsWith(QChar(0x2026)),
          QStringLiteral("text without spaces is cut at 100 characters"),
          [=] { return QStringLiteral("%1 characters").arg(characters); });
}

} // namespace pm
