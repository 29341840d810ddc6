/*
 * Checks how a text is cut into one piece per given word, when the words come without the text's
 * punctuation and may not all occur in it. Words are compared in normalized form, and the pieces
 * keep the original characters, so that joined they give the text back. Words that aren't found
 * still get a piece, possibly empty, which keeps pieces and words in step. If too few are found
 * there is no result.
 */
#include "Transcription/WordAligner.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

// Turns a space-separated UTF-8 literal into a word list; repeated spaces make no empty words.
QStringList split(const char* words)
{
    return QString::fromUtf8(words).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

TEST(WordAligner, NormalizeFoldsCaseAccentsWidthAndDropsPunctuation)
{
    EXPECT_EQ(WordAligner::normalize(u"Café,"), u"cafe");
    EXPECT_EQ(WordAligner::normalize(u"26M"), u"26m");
    EXPECT_EQ(WordAligner::normalize(u"I'm"), u"im");
    EXPECT_EQ(WordAligner::normalize(QString::fromUtf8("ＡＢＣ１")), u"abc1");
    // The dash vanishes without leaving a gap, so the words on its two sides run together.
    EXPECT_EQ(WordAligner::normalize(QString::fromUtf8("Ärger—Über")), u"argeruber");
    // Punctuation alone normalizes to nothing, which leaves such a word nothing to be matched by.
    EXPECT_EQ(WordAligner::normalize(u"$—!"), u"");
}

TEST(WordAligner, PiecesCarryPunctuationAndWhitespaceAndRejoinToTheText)
{
    struct Case {
        const char* text;
        const char* words;
        QStringList expected;
    };
    // Punctuation right after a word stays with it, and from the first white space on the text
    // goes to the next word: hence " — thanks!" and " $26M". Without white space, as in the
    // Chinese row, the mark stays with the word before it. In "the the end" each repeat takes its
    // own occurrence.
    const Case cases[] = {
        {"Hello, world. How are you? I'm fine — thanks!", "Hello world How are you I'm fine thanks",
         {"Hello,", " world.", " How", " are", " you?", " I'm", " fine", " — thanks!"}},
        {"It costs $26M today, which is much for us.", "It costs 26M today which is much for us",
         {"It", " costs", " $26M", " today,", " which", " is", " much", " for", " us."}},
        {"Café au lait, s'il vous plaît.", "cafe au lait s'il vous plait",
         {"Café", " au", " lait,", " s'il", " vous", " plaît."}},
        {"你好。世界很大。", "你好 世界 很大", {"你好。", "世界", "很大。"}},
        {"the the end", "the the end", {"the", " the", " end"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto pieces = WordAligner::pieces(text, split(c.words));
        // Stops here when there is no result, because the next lines dereference it.
        ASSERT_TRUE(pieces.has_value()) << c.text;
        EXPECT_EQ(*pieces, c.expected) << c.text;
        EXPECT_EQ(pieces->join(QString()), text) << c.text;
    }
}

TEST(WordAligner, FindsWordsAgainAfterAStretchOfTextTheyDontHave)
{
    const QString stretch = QStringLiteral(" lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor"
                                           " incididunt ut labore et dolore magna aliqua ut enim ad minim veniam");
    const QString text = "Alpha beta," + stretch + ". Gamma delta epsilon zeta eta theta iota kappa.";
    const QStringList words = split("alpha beta missing gamma delta epsilon zeta eta theta iota kappa");
    const auto pieces = WordAligner::pieces(text, words);
    ASSERT_TRUE(pieces.has_value());
    EXPECT_EQ(pieces->join(QString()), text);
    // The missed words widen the search until "delta" is found past the stretch.
    const QStringList expected{"Alpha", " beta,", stretch + ". Gamma", "", " delta", " epsilon", " zeta", " eta",
                               " theta", " iota", " kappa."};
    // Of the two missed words, "missing" takes all the text passed over and "gamma" gets an empty
    // piece. That keeps 11 pieces for 11 words.
    EXPECT_EQ(*pieces, expected);
}

TEST(WordAligner, ABoundaryInsideAWordIsRefused)
{
    // "are" must not be found inside "care": the words after it still align.
    const auto pieces = WordAligner::pieces(u"I care a lot"_qs, split("I are care a lot"));
    ASSERT_TRUE(pieces.has_value());
    // The missed "are" gets nothing, since only a space lies between its neighbours and that goes
    // to " care".
    EXPECT_EQ(*pieces, (QStringList{"I", "", " care", " a", " lot"}));
}

TEST(WordAligner, GivesUpBelowHalfTheWordsFound)
{
    EXPECT_FALSE(WordAligner::pieces(u"Completely different words here"_qs, split("nothing of this matches")).has_value());
    // One word of four found is too few; in the next case two of four, exactly half, is enough.
    EXPECT_FALSE(WordAligner::pieces(u"one two"_qs, split("one x y z")).has_value());
    const auto half = WordAligner::pieces(u"one two"_qs, split("one two x y"));
    ASSERT_TRUE(half.has_value());
    EXPECT_EQ(half->join(QString()), u"one two");
    // No words give an empty list, which differs from having no result.
    EXPECT_EQ(WordAligner::pieces(u"anything"_qs, {}), QStringList{});
}

TEST(WordAligner, PunctuationOnlyWordIsAMiss)
{
    // The dash can't be matched, but as a missed word it receives the unmatched text between its
    // neighbours, so the result still looks like a match.
    const auto pieces = WordAligner::pieces(u"Yes — no"_qs, {u"Yes"_qs, u"—"_qs, u"no"_qs});
    ASSERT_TRUE(pieces.has_value());
    EXPECT_EQ(*pieces, (QStringList{"Yes", " —", " no"}));
}
