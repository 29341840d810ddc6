/*
 * Turns a short call transcript into cues, SRT and WebVTT and compares them with texts and times
 * written out by hand. checkSubtitles() parses the call once and gives the same transcript to the
 * checks of the cues and of the rendered texts; the checks of line breaks and pace bring their own
 * input. The call, the two expected texts and the numbers in checkCues() all describe the same six
 * cues, so a change to one has to be carried through the others. Times are in seconds.
 */
#include "SelfTests/Synthetic/SubtitleChecks.h"

#include "Foundation/DoubleText.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "SelfTests/Frame/Checks.h"
#include "Transcription/Subtitles.h"

namespace pm::SubtitleChecks {

namespace {

using Cue = Subtitles::Cue;

// A line ended early by the next, a short line before a pause, a long line of three sentences,
// a last line with markup characters and an untimed line after it.
const char kCall[] = "2026-09-26 14.03 Weekly sync\n"
                     "\n"
                     "[00:00:03] Anna: Hello everyone, thanks for joining.\n"
                     "[00:00:06] Bob: Hi!\n"
                     "[00:01:00] Anna: We looked at the budgets. The numbers for the second quarter are far better. "
                     "Hiring can start in June.\n"
                     "[00:01:10] Bob: See you & bye <3\n"
                     "(applause)\n";

// The speaker's name is part of the text here and counts when a line is broken, so the fourth cue
// breaks after "for the", a word earlier than in WebVTT. The markup characters stay as they are.
// The untimed last line of the call has no cue.
const char kSubRip[] = "1\n00:00:03,000 --> 00:00:06,000\nAnna: Hello everyone, thanks for joining.\n\n"
                       "2\n00:00:06,000 --> 00:00:07,000\nBob: Hi!\n\n"
                       "3\n00:01:00,000 --> 00:01:02,500\nAnna: We looked at the budgets.\n\n"
                       "4\n00:01:02,500 --> 00:01:07,500\nAnna: The numbers for the\nsecond quarter are far better.\n\n"
                       "5\n00:01:07,500 --> 00:01:10,000\nAnna: Hiring can start in June.\n\n"
                       "6\n00:01:10,000 --> 00:01:12,000\nBob: See you & bye <3\n\n";

// The same six cues without numbers and with a dot before the milliseconds. The name sits in the
// voice tag and takes no room in the line, so the fourth cue breaks after "second". In the text, &
// and < must be escaped.
const char kWebVTT[] = "WEBVTT\n\n"
                       "00:00:03.000 --> 00:00:06.000\n<v Anna>Hello everyone, thanks for joining.\n\n"
                       "00:00:06.000 --> 00:00:07.000\n<v Bob>Hi!\n\n"
                       "00:01:00.000 --> 00:01:02.500\n<v Anna>We looked at the budgets.\n\n"
                       "00:01:02.500 --> 00:01:07.500\n<v Anna>The numbers for the second\nquarter are far better.\n\n"
                       "00:01:07.500 --> 00:01:10.000\n<v Anna>Hiring can start in June.\n\n"
                       "00:01:10.000 --> 00:01:12.000\n<v Bob>See you &amp; bye &lt;3\n\n";

// Starts and ends are compared as whole lists, so a cue too many or too few fails as well.
QList<double> startsOf(const QList<Cue>& cues)
{
    QList<double> result;
    for (const Cue& cue : cues)
        result.append(cue.start);
    return result;
}

QList<double> endsOf(const QList<Cue>& cues)
{
    QList<double> result;
    for (const Cue& cue : cues)
        result.append(cue.end);
    return result;
}

QString spans(const QList<Cue>& cues)
{
    QStringList result;
    for (const Cue& cue : cues)
        result.append(DoubleText::text(cue.start) + QStringLiteral("\u2013") + DoubleText::text(cue.end));
    return result.join(QLatin1Char(' '));
}

void checkCues(const SelfTest::Checks& checks, const Transcript& call)
{
    // If no cues are given, the empty list fails the comparisons below instead of being
    // dereferenced.
    const QList<Cue> cues = Subtitles::cues(call).value_or(QList<Cue>());
    // The long line has 10 s until the next one, and its sentences of 25, 50 and 25 characters get
    // 2.5, 5 and 2.5 s of it. "Hi!" ends after 1 s although the next line is 53 s further on. The
    // expected times are exact in binary, so they can be compared with ==.
    checks.check(startsOf(cues) == QList<double>{3, 6, 60, 62.5, 67.5, 70} && endsOf(cues) == QList<double>{6, 7, 62.5, 67.5, 70, 72},
                  QStringLiteral("cues from each line's time to the next one's; a short line before a silence as long as its words; "
                                 "a long line's sentences share its time by their length; the last as long as its words take"),
                  [&] { return spans(cues); });
    // The size is tested first, as the cues are then read by index. A cue's text has neither the
    // speaker's name nor a line break; those come with rendering.
    checks.check(cues.size() >= 5 && cues[2].text == QStringLiteral("We looked at the budgets.")
                      && cues[3].text == QStringLiteral("The numbers for the second quarter are far better.")
                      && cues[4].text == QStringLiteral("Hiring can start in June."),
                  QStringLiteral("a long line cut at the ends of its sentences"));
}

void checkRenders(const SelfTest::Checks& checks, const Transcript& call)
{
    // The last argument asks for the speakers' names.
    const std::optional<QString> subRip = Subtitles::render(call, SubtitleFormat::srt, true);
    checks.check(subRip == QString::fromUtf8(kSubRip), QStringLiteral("SRT, with the speakers' names"),
                  [&] { return CheckTexts::optional(subRip); });
    const std::optional<QString> webVTT = Subtitles::render(call, SubtitleFormat::vtt, true);
    // A name with markup of its own, and a closing bracket in the text.
    const Transcript marked = {{}, {{1.0, QStringLiteral("R&D <Lead>"), QStringLiteral("a -> b")}}, std::nullopt, false};
    const std::optional<QString> markedVTT = Subtitles::render(marked, SubtitleFormat::vtt, true);
    // A bare > in the name would end the voice tag early, so it must be escaped there as well as
    // in the text. Both WebVTT results are judged in one check, and its failure text shows both.
    checks.check(webVTT == QString::fromUtf8(kWebVTT) && markedVTT
                      && markedVTT->contains(QLatin1String("\n<v R&amp;D &lt;Lead&gt;>a -&gt; b\n")),
                  QStringLiteral("WebVTT, the speakers in voice tags, its markup escaped"),
                  [&] { return CheckTexts::optional(webVTT) + QLatin1Char('\n') + CheckTexts::optional(markedVTT); });
    const std::optional<QString> unnamed = Subtitles::render(call, SubtitleFormat::srt, false);
    // The text has to follow straight after the line of times, which leaves no place for "Bob: ".
    checks.check(unnamed && unnamed->contains(QLatin1String("\n00:00:06,000 --> 00:00:07,000\nHi!\n")), QStringLiteral("without the names"));

    const Transcript untimed = {{}, {{std::nullopt, QStringLiteral("Anna"), QStringLiteral("Hi")}}, std::nullopt, false};
    // Its one line has no time, so the result must be none and not an empty text.
    checks.check(!Subtitles::render(untimed, SubtitleFormat::srt, true), QStringLiteral("no subtitles without timestamps"));
}

// A line that would take longer than its words need before the next, and a one-word last line.
void checkLinesAndTimes(const SelfTest::Checks& checks)
{
    const Transcript thanks = {{},
                               {{10.0, std::nullopt, QStringLiteral("Thanks a lot everyone, see you next week then")},
                                {20.0, std::nullopt, QStringLiteral("Bye.")}},
                               std::nullopt,
                               false};
    // The first line has 45 characters and gets 5.625 s, which is 8 characters a second, so it
    // ends at 15.625 and not at the next line's 20. At that pace "Bye." would take half a second
    // and is held for a full one.
    const QList<double> ends = endsOf(Subtitles::cues(thanks).value_or(QList<Cue>()));
    checks.check(ends == QList<double>{15.625, 21.0},
                  QStringLiteral("a line as long as its words could take at a slow pace at most; the last one a second at least"),
                  [&] { return CheckTexts::numbers(ends); });

    const QList<QString> broken = Subtitles::lines(QStringLiteral("A line of subtitles is broken in two where it reads best"));
    // The halves have 29 and 26 characters, and the space at the break belongs to neither. A text
    // short enough for one line comes back unbroken.
    checks.check(broken == QList<QString>{QStringLiteral("A line of subtitles is broken"), QStringLiteral("in two where it reads best")}
                      && Subtitles::lines(QStringLiteral("Short.")) == QList<QString>{QStringLiteral("Short.")},
                  QStringLiteral("two lines at most, broken at a space"), [&] { return CheckTexts::list(broken); });
    // 3723 s is 1 h 2 min 3 s. The rest, 0.4567 s, must be rounded to 457 ms; cutting it off would
    // give 456. SRT puts a comma before the milliseconds, WebVTT a dot.
    checks.check(Subtitles::timestamp(3723.4567, SubtitleFormat::srt) == QLatin1String("01:02:03,457")
                      && Subtitles::timestamp(0, SubtitleFormat::vtt) == QLatin1String("00:00:00.000"),
                  QStringLiteral("times to the millisecond"));
}

} // namespace

int checkSubtitles()
{
    // Shared by the three groups, so that they end in one count.
    const SelfTest::Checks checks(SelfTest::SuiteRun::listing(QStringLiteral("subtitles")));
    const Transcript call = Transcript::parse(QString::fromUtf8(kCall));
    checkCues(checks, call);
    checkRenders(checks, call);
    checkLinesAndTimes(checks);
    return checks.suiteRun().finish(SelfTest::Summary::counted(QStringLiteral("Subtitles")));
}

} // namespace pm::SubtitleChecks
