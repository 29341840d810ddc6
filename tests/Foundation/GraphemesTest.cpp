/*
 * Checks the division of text into the characters a reader sees, each of which may take several
 * UTF-16 units.
 */
#include "Foundation/Graphemes.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(Graphemes, CountsUserPerceivedCharacters)
{
    // The emoji row counts 3: a family held together by zero-width joiners, a space, and a flag
    // made of two code points.
    const struct {
        QString text;
        qsizetype count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\r\nb", 3},
        {QStringLiteral("e\u0301te\u0301"), 3},
        {QStringLiteral("e\u0300te\u0300"), 3},  // the first combining mark
        {QStringLiteral("a\u1AB0b"), 2},
        {QStringLiteral("x\u20D0y"), 2},
        {QStringLiteral("👩‍👩‍👧 🇩🇪"), 3},
        {QStringLiteral("한국어"), 3},
        {QStringLiteral("\u1100\u1161\u11A8"), 1},  // conjoining jamo
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Graphemes::count(c.text), c.count) << c.text.toStdString();
        // Both ends are boundaries, so empty text still has one, at 0.
        EXPECT_EQ(Graphemes::boundaries(c.text).size(), c.count + 1);
        EXPECT_EQ(Graphemes::boundaries(c.text).back(), c.text.size());
    }
}

TEST(Graphemes, PrefixKeepsWholeClusters)
{
    // The length is in clusters, not units: 2 of a, CR LF, b keeps three units.
    EXPECT_EQ(Graphemes::prefix(u"abc", 2), u"ab");
    EXPECT_EQ(Graphemes::prefix(u"a\r\nb", 2), u"a\r\n");
    EXPECT_EQ(Graphemes::prefix(QStringLiteral("e\u0301e\u0301"), 1), QStringLiteral("e\u0301"));
    EXPECT_EQ(Graphemes::prefix(QStringLiteral("e\u0300e\u0300"), 1), QStringLiteral("e\u0300"));
    EXPECT_EQ(Graphemes::prefix(u"ab", 5), u"ab");
    EXPECT_EQ(Graphemes::prefix(u"ab", 0), u"");
}
