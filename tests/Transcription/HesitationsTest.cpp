/*
 * Checks the clean-up of transcript text with tables of input and expected output.
 * Hesitations::words() picks the filler words that suit a transcript's language, removing() takes
 * a given set out of a text and mends what is left, and removingDoubledWords() collapses repeats.
 * WordToken, tested last, cuts a token into leading marks, core and trailing marks.
 */
#include "Transcription/Hesitations.h"
#include "Transcription/WordToken.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

// Only the text is filled in, so words() has nothing but the wording to judge the language by.
QList<Transcript::Segment> segments(const QStringList& texts)
{
    QList<Transcript::Segment> result;
    for (const QString& text : texts)
        result.append(Transcript::Segment{std::nullopt, std::nullopt, text});
    return result;
}

} // namespace

TEST(Hesitations, RemovesFillerWordsAndRepairsPunctuation)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"Um, hello everyone.", "Hello everyone."},
        {"UM, right", "Right"},
        {"Uh, uh, I think", "I think"},
        {"So uh we go.", "So we go."},
        {"Hi! I, uh, think so.", "Hi! I think so."},
        {"I think, um.", "I think."},
        {"Okay, euh, d'accord.", "Okay d'accord."},
        {"He left. (Sigh) uh, well", "He left. (Sigh) well"},
        {"Done.\u201D uh yes", "Done.\u201D Yes"},
        {"Ja\u3002 uh yes", "Ja\u3002 yes"},
        {"It's 5 mm wide.", "It's 5 mm wide."},
        {"Uh.", ""},
        {"(um) no", "(um) no"},
        {"Umbrella humming ehmm", "Umbrella humming ehmm"},
        {"ähm, ß-Wort", "SS-Wort"},
        {"keep  its\nspacing", "keep  its\nspacing"},
        {"um  two\nlines", "Two lines"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hesitations::removing(Hesitations::all(), c.text), c.expected) << c.text.toStdString();
    // Pins the size of the full set; the English case below expects the same number, so a new
    // filler word changes both.
    EXPECT_EQ(Hesitations::all().size(), 25);
}

TEST(Hesitations, SparesRealWordsOfTheTranscriptsLanguage)
{
    // In Portuguese "um" and "em" are everyday words and must leave the set, while "hum" stays a
    // filler. In the sentence below "Hum," therefore goes and "um carro em casa" is kept.
    const QSet<QString> portuguese = Hesitations::words(segments({
        "Eu tenho um carro novo e quero vender em breve porque não preciso dele.",
    }));
    EXPECT_FALSE(portuguese.contains("um"));
    EXPECT_FALSE(portuguese.contains("em"));
    EXPECT_TRUE(portuguese.contains("hum"));
    EXPECT_TRUE(portuguese.contains("er"));
    EXPECT_EQ(Hesitations::removing(portuguese, "Hum, eu tenho um carro em casa."), QStringLiteral("Eu tenho um carro em casa."));

    const QSet<QString> english = Hesitations::words(segments({
        "Um, so I think we should, er, look at the numbers for the second quarter again.",
        "Yes, the budget for the new office is much better than we expected last year.",
    }));
    EXPECT_TRUE(english.contains("um"));
    EXPECT_TRUE(english.contains("er"));
    EXPECT_EQ(english.size(), 25);

    // "Er" is the German for "he", so removing it would damage the sentence.
    const QSet<QString> german = Hesitations::words(segments({
        "Er hat gesagt, dass wir morgen früh mit der neuen Planung für das Projekt anfangen.",
    }));
    EXPECT_FALSE(german.contains("er"));
    EXPECT_TRUE(german.contains("um"));
    // Nothing to guess from: every filler word goes.
    EXPECT_EQ(Hesitations::words({}), Hesitations::all());
}

TEST(Hesitations, DoubledWords)
{
    // The first word keeps its capital and the last one its closing mark: "The the." becomes
    // "The.". A comma between the two doesn't matter, but a full stop or an opening bracket keeps
    // them apart, and digits are left alone, the Adlam digit U+1E951 included.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"the the plan", "the plan"},
        {"The the.", "The."},
        {"je, je pense", "je pense"},
        {"I had had enough", "I had enough"},
        {"no no no", "no"},
        {"that that  works", "that works"},
        {"2 2", "2 2"},
        {"a b", "a b"},
        {"It is. Is it?", "It is. Is it?"},
        {"well (well)", "well (well)"},
        {"one", "one"},
        {"keep  this\nspacing", "keep  this\nspacing"},
        // Letters beyond the first plane: Adlam, Osage and Deseret, capital then small.
        {"\U0001E900\U0001E923\U0001E924 \U0001E922\U0001E923\U0001E924 go", "\U0001E900\U0001E923\U0001E924 go"},
        {"\U000104B0\U000104D9, \U000104D8\U000104D9", "\U000104B0\U000104D9"},
        {"\U00010400\U00010429 \U00010428\U00010429.", "\U00010400\U00010429."},
        {"\U0001E951 \U0001E951", "\U0001E951 \U0001E951"},
    };
    // The letters beyond the first plane take two UTF-16 units each, so capital and small match
    // only if case is compared by code point.
    for (const auto& c : cases)
        EXPECT_EQ(Hesitations::removingDoubledWords(c.text), c.expected) << c.text.toStdString();
}

TEST(Hesitations, WordTokensCutAroundPunctuation)
{
    const QString token = QStringLiteral("(um),");
    const WordToken cut(token);
    EXPECT_EQ(cut.lead, u"(");
    EXPECT_EQ(cut.core, u"um");
    EXPECT_EQ(cut.trail, u"),");
    const QString marks = QStringLiteral("...");
    const WordToken none(marks);
    // A token without a letter has no core, and all of it counts as leading marks.
    EXPECT_EQ(none.lead, u"...");
    EXPECT_TRUE(none.core.isEmpty() && none.trail.isEmpty());
    const QString accented = QStringLiteral("\u00ABcafe\u0301\u00BB");
    EXPECT_EQ(WordToken(accented).core, QStringLiteral("cafe\u0301"));
    // The no-break space and the line separator divide words too, and the outer spaces yield no
    // empty tokens. The result holds views into the text, which has to outlive them.
    EXPECT_EQ(WordToken::split(QStringLiteral(" a\u00A0b\n\tc\u2028 ")), (QList<QStringView>{u"a", u"b", u"c"}));
}
