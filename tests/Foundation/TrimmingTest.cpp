#include "Foundation/Trimming.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(Trimming, TellsLineBreaksFromOtherCharacters)
{
    const struct {
        char16_t character;
        bool isLineBreak;
    } cases[] = {
        {u'\n', true}, {0x0B, true},  {0x0C, true},    {u'\r', true},    {0x85, true},   {0x2028, true},
        {0x2029, true}, {u'\t', false}, {u' ', false},   {0x0E, false},    {0xA0, false},  {u'a', false},
        {0x2027, false}, {0x202A, false}, {0x0000, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Trimming::isLineBreak(QChar(each.character)), each.isLineBreak) << int(each.character);
}

TEST(Trimming, TrimsSpacesAndTabsButKeepsLineBreaks)
{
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
    EXPECT_EQ(Trimming::trimmed(u"\n\r text \u2028", Trimming::isLineBreak), " text ");
}
