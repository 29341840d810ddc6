// The checks' WebVTT validator: a file that holds every rule passes, and each rule broken on its
// own is named with its line.

#include "Support/QtPrinters.h"
#include "Support/WebVTTValidator.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(WebVTTValidator, PassesAFileThatHoldsEveryRule)
{
    // The first text gathers the edges of what is allowed: two cues with the same start, a cue of
    // one millisecond, a timing without hours, an hour field of three digits, cue settings, and a
    // bare ">" in the text. The second has a byte order mark, a title after the signature and CRLF
    // line ends. The third shows that a signature without cues is enough.
    const char* const valid[] = {
        "WEBVTT\n\n"
        "00:00:01.000 --> 00:00:02.000\n<v R&amp;D &lt;Lead&gt;>a -&gt; b\nsecond line\n\n"
        "00:00:01.000 --> 00:00:01.001\nsame start &#233; &nbsp;\n\n"
        "NOTE a comment\nover two lines\n\n"
        "intro\n"
        "00:01.500 --> 100:00:00.000 align:start\n<i.loud>x</i> <v.a Bob>y</v> <00:00:01.200>z > w\n\n",
        "\xEF\xBB\xBFWEBVTT - a title\r\n\r\n00:00:00.000 --> 00:00:00.001\r\nx\r\n",
        "WEBVTT\n",
    };
    for (const char* text : valid)
        EXPECT_EQ(test::WebVTTValidator::problems(QString::fromUtf8(text)), QStringList()) << text;
}

TEST(WebVTTValidator, NamesEachBrokenRuleWithItsLine)
{
    const struct {
        // The timing rows vary one detail each: digits in the fraction, a comma for the point,
        // minutes or seconds of 60, a one-digit hour, no spaces round the arrow. An end equal to
        // its start is refused as well.
        const char* text;
        // The full message, compared word for word, so rewording one in the validator means
        // changing it here too.
        const char* problem;
    } cases[] = {
        {"WEBVTX\n\n", "line 1: the file begins with \"WEBVTT\""},
        {"WEBVTTX\n\n", "line 1: the file begins with \"WEBVTT\""},
        {"WEBVTT\n00:00:01.000 --> 00:00:02.000\nx\n", "line 2: a blank line after the signature"},
        {"WEBVTT\n\n00:00:02.000 --> 00:00:03.000\nx\n\n00:00:01.999 --> 00:00:04.000\ny\n",
         "line 6: a cue's start not before the previous cue's"},
        {"WEBVTT\n\n00:00:02.000 --> 00:00:02.000\nx\n", "line 3: a cue's end after its start"},
        {"WEBVTT\n\n00:00:02.000 --> 00:00:01.999\nx\n", "line 3: a cue's end after its start"},
        {"WEBVTT\n\n00:00:01.00 --> 00:00:02.000\nx\n", "line 3: a cue timing \"hh:mm:ss.ttt --> hh:mm:ss.ttt\""},
        {"WEBVTT\n\n00:00:01,000 --> 00:00:02,000\nx\n", "line 3: a cue timing \"hh:mm:ss.ttt --> hh:mm:ss.ttt\""},
        {"WEBVTT\n\n00:60:00.000 --> 01:00:00.000\nx\n", "line 3: a cue timing \"hh:mm:ss.ttt --> hh:mm:ss.ttt\""},
        {"WEBVTT\n\n00:00:60.000 --> 00:01:00.000\nx\n", "line 3: a cue timing \"hh:mm:ss.ttt --> hh:mm:ss.ttt\""},
        {"WEBVTT\n\n0:00:01.000 --> 0:00:02.000\nx\n", "line 3: a cue timing \"hh:mm:ss.ttt --> hh:mm:ss.ttt\""},
        {"WEBVTT\n\n00:00:01.000-->00:00:02.000\nx\n", "line 3: a cue timing \"hh:mm:ss.ttt --> hh:mm:ss.ttt\""},
        {"WEBVTT\n\nintro\n", "line 3: a cue's identifier followed by its timing"},
        {"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\na --> b\n", "line 4: no \"-->\" in a cue's text: a blank line before every cue"},
        {"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nx\n00:00:03.000 --> 00:00:04.000\ny\n",
         "line 5: no \"-->\" in a cue's text: a blank line before every cue"},
        {"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nR&D\n", "line 4: \"&\" only as a character reference"},
        {"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nx\ny &amp z\n", "line 5: \"&\" only as a character reference"},
        {"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nbye <3\n", "line 4: \"<\" only as a tag"},
        {"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n<v >x\n", "line 4: \"<\" only as a tag"},
        {"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n<v Bob\n", "line 4: \"<\" only as a tag"},
    };
    // The text is printed on failure, since the messages alone don't tell the timing cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(test::WebVTTValidator::problems(QString::fromUtf8(c.text)), QStringList{QString::fromUtf8(c.problem)}) << c.text;
}
