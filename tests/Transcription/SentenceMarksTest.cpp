/*
 * Checks whether a text ends a sentence, once with the default set of marks and once with the
 * alphabetic set. Each text goes through both calls, so a row shows where the two sets differ: the
 * ideographic full stop and the full-width exclamation and question marks count just in the
 * default one.
 */
#include "Transcription/SentenceMarks.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(SentenceMarks, SentenceEndsPastWhiteSpaceAndClosingMarks)
{
    const struct {
        QString text;
        bool endsInAnyScript;
        bool endsInAlphabeticScripts;
    } cases[] = {
        {"stop.", true, true},
        {"wait!", true, true},
        {"why?", true, true},
        {QStringLiteral("so\u2026"), true, true},
        {QStringLiteral("\u7D42\u308F\u308A\u3002"), true, false},
        {QStringLiteral("\u306F\u3044\uFF01"), true, false},
        {QStringLiteral("\u4F55\uFF1F"), true, false},
        {QStringLiteral("stop.\u201D"), true, true},
        {QStringLiteral("\u00ABgo!\u00BB"), true, true},
        {QStringLiteral("it\u2019s done.\u2019"), true, true},
        {"(really?)", true, true},
        {"[sic.]", true, true},
        {"said \"no.\"", true, true},
        {"'yes.'", true, true},
        {QStringLiteral("end. \u3000\n\t"), true, true},
        {"Mr.", true, true},
        {"so,", false, false},
        {"end.x", false, false},
        {"\"", false, false},
        {QStringLiteral(" \u2028"), false, false},
        {"", false, false},
        {QStringLiteral("done.\u201C"), false, false},
        {"a:", false, false},
    };
    // White space and closing marks are passed over from the end, then the character left decides.
    // A lone quote or blank text leaves nothing and gives false. An opening quote, as in the row
    // with U+201C, is not passed over and hides the full stop before it.
    for (const auto& each : cases) {
        EXPECT_EQ(SentenceMarks::endsSentence(each.text), each.endsInAnyScript) << each.text.toStdString();
        EXPECT_EQ(SentenceMarks::endsSentence(each.text, SentenceMarks::kAlphabeticEnds), each.endsInAlphabeticScripts)
            << each.text.toStdString();
    }
}
