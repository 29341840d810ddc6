#include "Foundation/TextFolding.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(TextFolding, FoldsCaseAccentsAndWidths)
{
    const struct {
        QString text;
        QString folded;
    } cases[] = {
        {"Café", "cafe"},
        {QStringLiteral("Cafe\u0301"), "cafe"},
        {QStringLiteral("ＡＢＣ１２３"), "abc123"},
        {QStringLiteral("Straße"), "strasse"},
        {QStringLiteral("ÅNGSTRÖM"), QStringLiteral("angstrom")},
        {QStringLiteral("\uFF76\uFF9E"), QStringLiteral("\u30AB")},  // half-width ka + voiced mark: the mark goes too
        {QStringLiteral("한국어"), QStringLiteral("한국어")},
        {QStringLiteral("ΣΟΦΙΑ"), QStringLiteral("σοφια")},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFolding::fold(c.text), c.folded) << c.text.toStdString();
}

TEST(TextFolding, MapsMatchesBackToTheOriginal)
{
    const QString text = QStringLiteral("Le CAFE\u0301 noir, la Straße");
    const TextFolding folding(text);
    const auto cafe = folding.find(u"café");
    ASSERT_TRUE(cafe.has_value());
    EXPECT_EQ(text.sliced(cafe->start, cafe->end - cafe->start), QStringLiteral("CAFE\u0301"));
    // A match inside the folding of one character covers that whole character.
    const auto s = folding.find(u"s", folding.folded().indexOf(QLatin1String("strass")) + 4);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(text.sliced(s->start, s->end - s->start), QStringLiteral("ß"));
    EXPECT_EQ(folding.findAll(u"A").size(), 3);
    EXPECT_FALSE(folding.find(u"").has_value());
    EXPECT_EQ(folding.originalRange(folding.folded().size(), 0), (TextFolding::Range{text.size(), text.size()}));
    EXPECT_TRUE(TextFolding::contains(u"ＷＩＤＥ Text", u"wide"));
    EXPECT_FALSE(TextFolding::contains(u"Wide", u"wider"));
}

// Each spelling finds the other, and a match maps back to exactly the spelling in the text.
TEST(TextFolding, SpellingsThatDifferInCaseAccentsOrWidthFindEachOther)
{
    const struct {
        QString one;
        QString other;
    } cases[] = {
        {QStringLiteral("Ἀθῆναι"), QStringLiteral("ΑΘΗΝΑΙ")},
        {QStringLiteral("ὁδός"), QStringLiteral("ΟΔΟΣ")},
        {QStringLiteral("Straße"), QStringLiteral("STRASSE")},
        {QStringLiteral("İstanbul"), QStringLiteral("istanbul")},
        {QStringLiteral("ＰＡＲＬＥＹ１２"), QStringLiteral("parley12")},
        {QStringLiteral("ｶﾞｲﾄﾞ"), QStringLiteral("ガイド")},
        {QStringLiteral("ﾊﾟｰﾄﾅｰ"), QStringLiteral("パートナー")},
        {QStringLiteral("ｶﾞｲﾄﾞ"), QStringLiteral("カ\u3099イト\u3099")},
        {QStringLiteral("Cafe\u0301"), QStringLiteral("CAFÉ")},
        {QStringLiteral("A\u030Angstro\u0308m"), QStringLiteral("ÅNGSTRÖM")},
    };
    for (const auto& c : cases) {
        for (const auto& [needle, written] : {std::pair{c.one, c.other}, std::pair{c.other, c.one}}) {
            const std::string label = needle.toStdString() + " in " + written.toStdString();
            EXPECT_TRUE(TextFolding::contains(written, needle)) << label;
            const QString text = QStringLiteral("« ") + written + QStringLiteral(" »");
            const auto found = TextFolding(text).find(needle);
            ASSERT_TRUE(found.has_value()) << label;
            EXPECT_EQ(text.sliced(found->start, found->end - found->start), written) << label;
        }
    }
}
