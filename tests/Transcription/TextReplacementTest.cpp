/*
 * Checks find and replace on two levels: on a plain string, where a table pins down what counts as
 * a match, and on a whole Transcript, where only speakers and segment texts may change. Both forms
 * return the new value together with the number of replacements, so the tests compare the two and
 * catch a replacement that is made but not counted.
 */
#include "Transcription/TextReplacement.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(TextReplacement, FindsLiterallyWithWordAndCaseChoices)
{
    struct Case {
        const char* name;
        QString find;
        QString replacement;
        QString text;
        // A boundary is needed only where the find text itself begins or ends with a word
        // character: "etc." matches in "etc.x" because a period ends it, but not in "netc.", where
        // a letter stands before the "e".
        bool wholeWords;
        bool matchCase;
        QString expected;
        int count;
    };
    // Matches are taken from the left and the search goes on behind each one: in "banana", "ana"
    // is found at index 1, and the "na" left from index 4 holds no second match. Replaced text is
    // not searched again, so a replacement that contains "b" does not loop.
    const QList<Case> cases{
        {"whole words", "bar", "pub", "Bar, barn and BAR.", true, false, "pub, barn and pub.", 2},
        {"anywhere", "bar", "pub", "Bar, barn and BAR.", false, false, "pub, pubn and pub.", 3},
        {"whole words and case", "bar", "pub", "Bar, barn and BAR.", true, true, "Bar, barn and BAR.", 0},
        {"left to right without overlaps", "ana", "X", "banana", false, false, "bXna", 1},
        {"no boundary after a final period", "etc.", "E", "etc. and etc.x but netc.", true, false, "E and Ex but netc.", 2},
        {"replacement taken literally", "b", "a $1 \\0 \\1 $& b", "abc", false, false, "aa $1 \\0 \\1 $& bc", 1},
        {"find text taken literally", "a.c", "!", "abc a.c (a.c)", false, false, "abc ! (!)", 2},
        {"case beyond ASCII", QStringLiteral("café"), "X", QStringLiteral("CAFÉ café cafe"), true, false, "X X cafe", 2},
        {"accents count", "cafe", "X", QStringLiteral("CAFÉ café"), false, false, QStringLiteral("CAFÉ café"), 0},
        {"letters of any script are word characters", QStringLiteral("дом"), "X", QStringLiteral("дома дом"), true, false, QStringLiteral("дома X"), 1},
        {"combining mark continues a word", "e", "X", QStringLiteral("e\u0301 e"), true, false, QStringLiteral("e\u0301 X"), 1},
        {"empty find text", "", "X", "abc", false, false, "abc", 0},
        {"a NUL before a digit is two characters", QString(u'\0') + "0", "X", QString(u'\0') + QString(u'\0') + "0", false, true,
         QString(u'\0') + "X", 1},
        {"NULs alone", QString(u'\0'), "X", QString(u'\0') + "7" + QString(u'\0'), false, true, "X7X", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextReplacement::TextResult result = TextReplacement::replacing(c.find, c.replacement, c.text, c.wholeWords, c.matchCase);
        EXPECT_EQ(result.text, c.expected);
        EXPECT_EQ(result.count, c.count);
    }
}

TEST(TextReplacement, TranscriptSearchesSpeakersAndTextsOnly)
{
    using Segment = Transcript::Segment;
    // The header and the footer also contain "Speaker 1", so a search that reached them would
    // raise the counts below.
    const Transcript source{{"T", "Transcribed with x and Speaker 1 Model"},
                            {Segment{1, QStringLiteral("Speaker 1"), QStringLiteral("Speaker 1 said it to Speaker 12")},
                             Segment{2, QStringLiteral("Speaker 12"), QStringLiteral("Yes")},
                             Segment{3, QStringLiteral("Speaker 1"), QStringLiteral("No")}},
                            QStringLiteral("Speaker 1 footer"),
                            true};
    // Two speaker labels and one place in the first text make 3; "Speaker 12" is no whole-word
    // match. The replacement enters a text as it stands, but in a speaker name the colon goes and
    // the double space becomes one.
    const auto [renamed, count] = TextReplacement::replacing("speaker 1", "Ann: The  Chair", source, true, false);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(renamed.segments[0].speaker, QStringLiteral("Ann The Chair"));
    EXPECT_EQ(renamed.segments[0].text, QStringLiteral("Ann: The  Chair said it to Speaker 12"));
    EXPECT_EQ(renamed.segments[1].speaker, QStringLiteral("Speaker 12"));
    EXPECT_EQ(renamed.segments[2].speaker, QStringLiteral("Ann The Chair"));
    EXPECT_EQ(renamed.header, source.header);
    EXPECT_EQ(renamed.footer, source.footer);
    EXPECT_TRUE(renamed.paragraphs);

    // A speaker name replaced by nothing becomes no speaker at all, not an empty one, while the
    // text keeps the space that followed the match.
    const auto [dropped, removed] = TextReplacement::replacing("Speaker 1", "", source, true, true);
    EXPECT_EQ(removed, 3);
    EXPECT_FALSE(dropped.segments[0].speaker.has_value());
    EXPECT_EQ(dropped.segments[0].text, QStringLiteral(" said it to Speaker 12"));

    const auto [same, none] = TextReplacement::replacing("", "x", source, false, false);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(same, source);
    // An answer file is searched whole, its header words included.
    EXPECT_EQ(TextReplacement::replacing("Model", "M", QStringLiteral("Transcribed with x and Speaker 1 Model"), true, false).count, 1);
}
