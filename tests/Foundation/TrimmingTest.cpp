/*
 * Pins down which characters count as spaces or tabs and which as line breaks, then checks the
 * functions for trimming, blank text and line splitting against those two sets.
 */
#include "Foundation/Trimming.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(Trimming, TellsSpacesAndTabsFromLineBreaks)
{
    // No row is true in both columns. The false rows include near misses: U+2027 and U+202A sit on
    // either side of the separators U+2028 and U+2029, and U+200B and U+FEFF are invisible yet not
    // white space.
    const struct {
        char16_t character;
        bool isSpaceOrTab;
        bool isLineBreak;
    } cases[] = {
        {u'\n', false, true},   {0x0B, false, true},    {0x0C, false, true},    {u'\r', false, true},
        {0x85, false, true},    {0x2028, false, true},  {0x2029, false, true},  {u'\t', true, false},
        {u' ', true, false},    {0xA0, true, false},    {0x1680, true, false},  {0x2009, true, false},
        {0x202F, true, false},  {0x205F, true, false},  {0x3000, true, false},  {0x0E, false, false},
        {0x1C, false, false},   {0x200B, false, false}, {0xFEFF, false, false}, {u'a', false, false},
        {0x2027, false, false}, {0x202A, false, false}, {0x0000, false, false},
    };
    for (const auto& each : cases) {
        const QChar c(each.character);
        EXPECT_EQ(Trimming::isSpaceOrTab(c), each.isSpaceOrTab) << int(each.character);
        EXPECT_EQ(Trimming::isLineBreak(c), each.isLineBreak) << int(each.character);
        // White space has to be exactly the union of the two sets, with no character of its own.
        EXPECT_EQ(Trimming::isWhiteSpace(c), each.isSpaceOrTab || each.isLineBreak) << int(each.character);
    }
}

TEST(Trimming, TrimsSpacesAndTabsButKeepsLineBreaks)
{
    // Only the ends are trimmed, so the space inside "two words" stays. In "\nline\n" the line
    // breaks at the ends stop the trimming.
    const struct {
        QString text;
        QString trimmed;
    } cases[] = {
        {"  word\t", "word"},
        {QStringLiteral("\u00A0\u3000two words\u2009"), "two words"},
        {"\nline\n", "\nline\n"},
        {" \t ", ""},
        {"", ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Trimming::trimmedOfSpacesAndTabs(each.text), each.trimmed) << each.text.toStdString();
    // The general form takes the test as an argument. With line breaks as the test, the spaces
    // next to the word stay.
    EXPECT_EQ(Trimming::trimmed(u"\n\r text \u2028", Trimming::isLineBreak), " text ");
}

TEST(Trimming, BlankTextHoldsNothingButWhiteSpace)
{
    // U+1E922 takes two UTF-16 units, so a surrogate pair must not pass for blank.
    const struct {
        QString text;
        bool isBlank;
    } cases[] = {
        {"", true},
        {QStringLiteral(" \t\n\r\u00A0\u3000\u2028"), true},
        {QStringLiteral("\u200B"), false},
        {" . ", false},
        {QStringLiteral("\U0001E922"), false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Trimming::isBlank(each.text), each.isBlank) << each.text.toStdString();
}

TEST(Trimming, SplitsLinesAtEveryLineBreakLeavingOutEmptyOnes)
{
    // "\r\n" needs no case of its own: the empty piece between the two characters is left out like
    // a blank line. A line of just a space or a tab is not empty and is kept.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\ntwo\n", {"one", "two"}},
        {"\r\n\r\nafter blank lines\r\n", {"after blank lines"}},
        {QStringLiteral("a\u000Bb\u000Cc\u0085d\u2028e\u2029f\rg"), {"a", "b", "c", "d", "e", "f", "g"}},
        {" \n\t", {" ", "\t"}},
    };
    for (const auto& each : cases) {
        QStringList lines;
        for (const QStringView line : Trimming::nonEmptyLines(each.text))
            lines.append(line.toString());
        EXPECT_EQ(lines, each.lines) << each.text.toStdString();
    }
}
