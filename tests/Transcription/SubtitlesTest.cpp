#include "Transcription/Subtitles.h"

#include "Support/QtPrinters.h"
#include "Support/WebVTTValidator.h"

#include <gtest/gtest.h>
#include <limits>

using namespace pm;

namespace {

using Segment = Transcript::Segment;

Transcript workedExample()
{
    return Transcript{{"T"},
                      {Segment{3, QStringLiteral("Host"), QStringLiteral("Hello everyone, thanks for joining.")},
                       Segment{6, QStringLiteral("Guest"), QStringLiteral("Hi!")},
                       Segment{60, QStringLiteral("Host"),
                               QStringLiteral("We looked at the budgets. The numbers for the second quarter are far better. Hiring can start in June.")},
                       Segment{70, QStringLiteral("Guest"), QStringLiteral("See you & bye <3")},
                       Segment{std::nullopt, std::nullopt, QStringLiteral("(applause)")}},
                      std::nullopt,
                      false};
}

Transcript withoutSpeakers(Transcript t)
{
    for (Segment& s : t.segments)
        s.speaker.reset();
    return t;
}

Subtitles::Cue cue(double start, double end, const QString& text)
{
    return Subtitles::Cue{start, end, std::nullopt, text};
}

// Each cue as written: its timing in WebVTT's form, a space and its lines joined by spaces.
// SubRip's numbers count from 1.
QStringList writtenCues(const QString& rendered, SubtitleFormat format)
{
    QStringList result;
    QStringList blocks = rendered.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    if (format == SubtitleFormat::vtt && !blocks.isEmpty())
        blocks.removeFirst();
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        QStringList lines = blocks[i].split(u'\n');
        if (format == SubtitleFormat::srt) {
            EXPECT_EQ(lines.takeFirst(), QString::number(i + 1));
            if (!lines.isEmpty())
                lines.first().replace(u',', u'.');
        }
        result.append(lines.join(u' '));
    }
    return result;
}

} // namespace

TEST(Subtitles, WorkedExampleInSubRip)
{
    const QString expected = QStringLiteral(
        "1\n00:00:03,000 --> 00:00:06,000\nHost: Hello everyone, thanks for joining.\n\n"
        "2\n00:00:06,000 --> 00:00:07,000\nGuest: Hi!\n\n"
        "3\n00:01:00,000 --> 00:01:02,500\nHost: We looked at the budgets.\n\n"
        "4\n00:01:02,500 --> 00:01:07,500\nHost: The numbers for the\nsecond quarter are far better.\n\n"
        "5\n00:01:07,500 --> 00:01:10,000\nHost: Hiring can start in June.\n\n"
        "6\n00:01:10,000 --> 00:01:12,000\nGuest: See you & bye <3\n\n");
    EXPECT_EQ(Subtitles::render(workedExample(), SubtitleFormat::srt, true), expected);
}

TEST(Subtitles, WorkedExampleInWebVTT)
{
    const QString expected = QStringLiteral(
        "WEBVTT\n\n"
        "00:00:03.000 --> 00:00:06.000\n<v Host>Hello everyone, thanks for joining.\n\n"
        "00:00:06.000 --> 00:00:07.000\n<v Guest>Hi!\n\n"
        "00:01:00.000 --> 00:01:02.500\n<v Host>We looked at the budgets.\n\n"
        "00:01:02.500 --> 00:01:07.500\n<v Host>The numbers for the second\nquarter are far better.\n\n"
        "00:01:07.500 --> 00:01:10.000\n<v Host>Hiring can start in June.\n\n"
        "00:01:10.000 --> 00:01:12.000\n<v Guest>See you &amp; bye &lt;3\n\n");
    EXPECT_EQ(Subtitles::render(workedExample(), SubtitleFormat::vtt, true), expected);
}

TEST(Subtitles, WithoutNamesOrTimes)
{
    const Transcript plain = withoutSpeakers(workedExample());
    const QString srt = *Subtitles::render(plain, SubtitleFormat::srt, true);
    EXPECT_TRUE(srt.startsWith(QStringLiteral("1\n00:00:03,000 --> 00:00:06,000\nHello everyone, thanks for joining.\n\n2\n")));
    EXPECT_FALSE(srt.contains(QLatin1String("Host")));
    const QString vtt = *Subtitles::render(workedExample(), SubtitleFormat::vtt, false);
    EXPECT_FALSE(vtt.contains(QLatin1String("<v ")));
    EXPECT_TRUE(vtt.contains(QLatin1String("\nSee you &amp; bye &lt;3\n\n")));

    Transcript untimed = workedExample();
    for (Segment& s : untimed.segments)
        s.start.reset();
    EXPECT_FALSE(Subtitles::render(untimed, SubtitleFormat::srt, true).has_value());
    EXPECT_FALSE(Subtitles::render(untimed, SubtitleFormat::vtt, true).has_value());
    EXPECT_EQ(Subtitles::render(Transcript{{}, {Segment{1, {}, QStringLiteral("  ")}}, {}, false}, SubtitleFormat::vtt, true),
              QStringLiteral("WEBVTT\n\n"));
}

TEST(Subtitles, CueEnds)
{
    const auto ends = [](QList<Segment> segments) {
        QList<double> result;
        const std::optional<QList<Subtitles::Cue>> cues = Subtitles::cues(Transcript{{}, std::move(segments), {}, false});
        for (const Subtitles::Cue& c : cues.value())
            result.append(c.end);
        return result;
    };
    // Same second next: the words rule; a single last word: one second; five words before an untimed line: two.
    EXPECT_EQ(ends({Segment{10, {}, "one two three four five six seven eight nine ten"}, Segment{10, {}, "x"}}), (QList<double>{14, 11}));
    EXPECT_EQ(ends({Segment{0, {}, "a b c d e"}, Segment{{}, {}, "untimed"}}), (QList<double>{2}));
    // Japanese weighs three units a character: 10 characters stay up 3.75 s, ten Latin letters 1.25 s.
    EXPECT_EQ(ends({Segment{0, {}, QStringLiteral("今日は会議があります")}, Segment{100, {}, "x"}}), (QList<double>{3.75, 101}));
    EXPECT_EQ(ends({Segment{0, {}, "abcdefghij"}, Segment{100, {}, "x"}}), (QList<double>{1.25, 101}));
}

TEST(Subtitles, CuttingLongCues)
{
    const QString s42 = QString(41, u'a') + u'.';
    const QString two = s42 + u' ' + s42;  // 85 characters
    const QString s84 = QString(41, u'a') + u'.' + u' ' + QString(40, u'b') + u'.';  // 84 characters
    struct Case {
        const char* name;
        Subtitles::Cue cue;
        QList<Subtitles::Cue> expected;
    };
    const QList<Case> cases{
        {"7 s and 84 characters stay whole", cue(0, 7, s84), {cue(0, 7, s84)}},
        {"7.001 s is cut", cue(0, 7.001, s84), {cue(0, 7.001 * 42 / 83, s42), cue(7.001 * 42 / 83, 7.001, QString(40, u'b') + u'.')}},
        {"85 characters at 7 s", cue(0, 7, two), {cue(0, 3.5, s42), cue(3.5, 7, s42)}},
        {"no sentence end", cue(0, 20, QString(100, u'x')), {cue(0, 20, QString(100, u'x'))}},
        {"closing marks after the period", cue(0, 14, QStringLiteral("He said \"stop.\" Then \u00BBwe left!\u00BB Done")),
         {cue(0, 14 * 15.0 / 34, "He said \"stop.\""), cue(14 * 15.0 / 34, 14 * 30.0 / 34, QStringLiteral("Then \u00BBwe left!\u00BB")),
          cue(14 * 30.0 / 34, 14, "Done")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Subtitles::Cue> got = Subtitles::split(c.cue);
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.expected[i].text);
            EXPECT_DOUBLE_EQ(got[i].start, c.expected[i].start);
            EXPECT_DOUBLE_EQ(got[i].end, c.expected[i].end);
        }
    }
}

TEST(Subtitles, LineBreaksAndTimes)
{
    const QString noSpace(43, u'x');
    EXPECT_EQ(Subtitles::lines(noSpace), QList<QString>{noSpace});
    EXPECT_EQ(Subtitles::lines(QString(42, u'x')), QList<QString>{QString(42, u'x')});
    // 43 characters: the spaces after 20 and after 22 characters both leave 22 on the longer side.
    const QString tie = QString(20, u'a') + u' ' + u'b' + u' ' + QString(20, u'c');
    EXPECT_EQ(Subtitles::lines(tie), (QList<QString>{QString(20, u'a'), QStringLiteral("b ") + QString(20, u'c')}));

    EXPECT_EQ(Subtitles::timestamp(3723.4567, SubtitleFormat::srt), QStringLiteral("01:02:03,457"));
    EXPECT_EQ(Subtitles::timestamp(3723, SubtitleFormat::vtt), QStringLiteral("01:02:03.000"));
    EXPECT_EQ(Subtitles::timestamp(-2, SubtitleFormat::srt), QStringLiteral("00:00:00,000"));
    EXPECT_EQ(Subtitles::timestamp(0.0005, SubtitleFormat::srt), QStringLiteral("00:00:00,001"));
    EXPECT_EQ(Subtitles::timestamp(360000, SubtitleFormat::vtt), QStringLiteral("100:00:00.000"));
    EXPECT_EQ(Subtitles::timestamp(8999999999999999.0, SubtitleFormat::srt), QStringLiteral("2499999999999:59:59,000"));
    EXPECT_EQ(Subtitles::timestamp(9.0e15, SubtitleFormat::srt), QStringLiteral("2500000000000:00:00,000"));
    EXPECT_EQ(rawValue(SubtitleFormat::srt), QStringLiteral("srt"));
    EXPECT_EQ(fromRaw<SubtitleFormat>(QStringLiteral("vtt")), SubtitleFormat::vtt);
}

TEST(Subtitles, ATimeLaterThanATranscriptWritesStaysTheLatestInBothFormats)
{
    const Transcript transcript = Transcript::parse(QStringLiteral("T\n\n[100:00:00] One\n[1000:00:00] Two\n"
                                                                   "[99999999999999:00:00] Three\n"));
    const QString latest = QStringLiteral("2500000000000:00:00");
    EXPECT_EQ(Subtitles::render(transcript, SubtitleFormat::srt, false),
              QStringLiteral("1\n100:00:00,000 --> 100:00:01,000\nOne\n\n"
                             "2\n1000:00:00,000 --> 1000:00:01,000\nTwo\n\n"
                             "3\n%1,000 --> %1,000\nThree\n\n")
                  .arg(latest));
    EXPECT_EQ(Subtitles::render(transcript, SubtitleFormat::vtt, false),
              QStringLiteral("WEBVTT\n\n100:00:00.000 --> 100:00:01.000\nOne\n\n"
                             "1000:00:00.000 --> 1000:00:01.000\nTwo\n\n"
                             "%1.000 --> %1.000\nThree\n\n")
                  .arg(latest));
    // The transcript itself writes that line at the same latest time.
    EXPECT_TRUE(transcript.render().contains(QLatin1Char('[') + latest + QStringLiteral("] Three")));
    for (const double later : {9.3e15, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(Subtitles::timestamp(later, SubtitleFormat::vtt), latest + QStringLiteral(".000"));
}

TEST(Subtitles, CuesFollowTheirTimesWhereTheLinesGoBackInBothFormats)
{
    const QString ten = QStringLiteral("one two three four five six seven eight nine ten");
    const QString budgets = QStringLiteral("We looked at the budgets. The numbers for the second quarter are far better. "
                                           "Hiring can start in June.");
    const struct {
        const char* name;
        QList<Segment> segments;
        QStringList expected;
    } cases[] = {
        // The first line ends where the next in time begins, not the next written.
        {"a line whose time was edited back",
         {Segment{10, QStringLiteral("Anna"), ten}, Segment{20, QStringLiteral("Bob"), QStringLiteral("Second.")},
          Segment{15, QStringLiteral("R&D <Lead>"), QStringLiteral("Third, with care.")}, Segment{30, {}, QStringLiteral("Fourth.")}},
         {"00:00:10.000 --> 00:00:15.000 " + ten, "00:00:15.000 --> 00:00:17.125 Third, with care.",
          "00:00:20.000 --> 00:00:21.000 Second.", "00:00:30.000 --> 00:00:31.000 Fourth."}},
        {"two slices overlapping across the hour",
         {Segment{3598, {}, QStringLiteral("End of the first part.")}, Segment{3601, {}, QStringLiteral("Its last words.")},
          Segment{3597, {}, QStringLiteral("Start of the second part.")}, Segment{3603, {}, QStringLiteral("Next.")}},
         {"00:59:57.000 --> 00:59:58.000 Start of the second part.", "00:59:58.000 --> 01:00:00.750 End of the first part.",
          "01:00:01.000 --> 01:00:02.875 Its last words.", "01:00:03.000 --> 01:00:04.000 Next."}},
        {"lines of one time in the order written",
         {Segment{5, {}, "b"}, Segment{5, {}, "a"}, Segment{3, {}, "c"}},
         {"00:00:03.000 --> 00:00:04.000 c", "00:00:05.000 --> 00:00:06.000 b", "00:00:05.000 --> 00:00:06.000 a"}},
        // Before an untimed line a cue lasts as long as its words, wherever the lines go.
        {"an untimed line behind the timed one before it",
         {Segment{20, {}, ten}, Segment{{}, {}, QStringLiteral("(laughter)")}, Segment{25, {}, QStringLiteral("W.")},
          Segment{10, {}, QStringLiteral("Z.")}},
         {"00:00:10.000 --> 00:00:11.000 Z.", "00:00:20.000 --> 00:00:24.000 " + ten, "00:00:25.000 --> 00:00:26.000 W."}},
        // 19 words take 7.6 s: cut after 76 of its 101 characters.
        {"a long line's later piece after a line of its time",
         {Segment{60, {}, budgets}, Segment{60, {}, QStringLiteral("Same time.")}},
         {"00:01:00.000 --> 00:01:05.719 We looked at the budgets. The numbers for the second quarter are far better.",
          "00:01:00.000 --> 00:01:01.000 Same time.", "00:01:05.719 --> 00:01:07.600 Hiring can start in June."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Transcript transcript{{}, c.segments, std::nullopt, false};
        for (const SubtitleFormat format : allCases<SubtitleFormat>()) {
            SCOPED_TRACE(rawValue(format).toStdString());
            const QString plain = Subtitles::render(transcript, format, false).value_or(QString());
            EXPECT_EQ(writtenCues(plain, format), c.expected) << plain.toStdString();
        }
        for (const bool names : {false, true}) {
            const QString webVTT = Subtitles::render(transcript, SubtitleFormat::vtt, names).value_or(QString());
            EXPECT_EQ(test::WebVTTValidator::problems(webVTT), QStringList()) << webVTT.toStdString();
        }
    }
}

TEST(Subtitles, ATimeThatRoundsUpToTheNextSecondCarriesIt)
{
    const struct {
        double seconds;
        const char* written;
    } cases[] = {
        {1.9994, "00:00:01.999"},    {1.9996, "00:00:02.000"},    {59.9994, "00:00:59.999"},
        {59.9996, "00:01:00.000"},   {3599.9994, "00:59:59.999"}, {3599.9996, "01:00:00.000"},
        {86399.9996, "24:00:00.000"},
    };
    for (const auto& c : cases) {
        const QString webVTT = QString::fromLatin1(c.written);
        EXPECT_EQ(Subtitles::timestamp(c.seconds, SubtitleFormat::vtt), webVTT) << c.seconds;
        EXPECT_EQ(Subtitles::timestamp(c.seconds, SubtitleFormat::srt), QString(webVTT).replace(u'.', u',')) << c.seconds;
    }
}
