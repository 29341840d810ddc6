/*
 * Holds SearchTextSignature to its one-sided promise: a false from mayHold proves that the text
 * lacks the term, while a true only means that the bytes must still be compared. The tests build
 * one signature from the text and one from the term and judge by these alone, so what counts is
 * which pairs of neighbouring bytes the two share. Terms the text holds have to pass, the chosen
 * terms with a pair it lacks have to be ruled out, and terms too short for a pair pass.
 */
#include "Library/SearchTextSignature.h"

#include "Foundation/ByteSearch.h"
#include "Library/SearchText.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace pm {
namespace {

// The text's signature is asked about the term's, and the order matters: a long text covers the
// pairs of a short term, not the reverse. Folding is left to the caller.
bool mayHold(const QByteArray& text, const QByteArray& term)
{
    return SearchTextSignature(text).mayHold(SearchTextSignature(term));
}

TEST(SearchTextSignature, NeverRulesOutATextThatHoldsTheTerm)
{
    struct Case {
        const char16_t* text;
        const char16_t* term;
    };
    const Case cases[] = {
        {u"zanzibar", u"zanzibar"},                 // the whole text
        {u"zanzibar meeting", u"za"},               // at the start
        {u"the meeting in zanzibar", u"ar"},        // at the end
        {u"the meeting in zanzibar", u"nzib"},      // inside
        {u"x", u"x"},                               // of one byte
        {u"xy", u"xy"},
        {u"Café naïve Zoë résumé", u"é"},
        {u"Café naïve Zoë résumé", u"ïve"},         // beyond ASCII, by its bytes
        {u"Café naïve Zoë résumé", u"zoë"},
        {u"ＡＢＣ ｶﾞｲﾄﾞ", u"abc"},
        {u"ＡＢＣ ｶﾞｲﾄﾞ", u"ｶﾞｲﾄﾞ"},
        {u"😀x😀y", u"x😀y"},
        {u"[00:10:00] Speaker 1: 2026-03-01", u"00:10:00]"},
        {u"[00:10:00] Speaker 1: 2026-03-01", u"-03-"},
    };
    for (const Case& c : cases) {
        const QByteArray text = SearchText::prepare(c.text);
        const QByteArray term = SearchText::prepare(c.term);
        // Comparing the bytes first proves the case itself; without it, a term that preparation
        // had turned into something the text lacks would be blamed on the signature.
        ASSERT_TRUE(ByteSearch::contains(text, term)) << text.constData() << " / " << term.constData();
        EXPECT_TRUE(mayHold(text, term)) << "the signature of \"" << text.constData() << "\" rules out \""
                                         << term.constData() << "\", which it holds";
    }
}

// Every pair of bytes, at the start, in the middle and at the end of a text.
TEST(SearchTextSignature, KeepsEveryPairOfBytesWhereverItStands)
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const QByteArray pair{char(first), char(second)};
            for (const QByteArray& text : {pair + "qq", "qq" + pair + "qq", "qq" + pair}) {
                if (!mayHold(text, pair)) {
                    ADD_FAILURE() << "the pair " << first << ", " << second << " is ruled out of a text holding it";
                    return;
                }
            }
        }
    }
}

TEST(SearchTextSignature, RulesOutTermsWithAPairTheTextLacks)
{
    const QByteArray text = SearchText::prepare(u"the project deadline budget we should review");
    EXPECT_FALSE(mayHold(text, "zanzibar")) << "a term none of whose pairs the text holds";
    EXPECT_FALSE(mayHold(text, "xq")) << "a term of two bytes the text lacks";
    // Only the closing pair, "nq", is absent here, so a signature that left out a term's last pair
    // would let it pass.
    EXPECT_FALSE(mayHold(text, "deadlinq")) << "a term whose last pair alone the text lacks";
    EXPECT_FALSE(mayHold(text, "qeview")) << "a term whose first pair alone the text lacks";
    EXPECT_FALSE(mayHold({}, "th")) << "a text without pairs holds no term of two bytes";
    // A term of one byte has no pairs: only comparing tells.
    EXPECT_TRUE(mayHold(text, "z"));
    EXPECT_TRUE(mayHold({}, "z"));
    EXPECT_TRUE(mayHold(text, {}));
}

} // namespace
} // namespace pm
