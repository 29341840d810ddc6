/*
 * Checks that LanguageRecognizer, given a text through processString, offers the right language
 * code with a fair share of likelihood, keeps to the number of hypotheses asked for, and offers
 * none when the text has no words.
 */
#include "Platform/LanguageRecognizer.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(LanguageRecognizer, NamesLikelyLanguagesByTheirCodes)
{
    const struct {
        QString text;
        QString language;
    } cases[] = {
        {"Eu tenho um carro novo e quero vender em breve porque não preciso dele.", "pt"},
        {"Er hat gesagt, dass wir morgen früh mit der neuen Planung für das Projekt anfangen.", "de"},
        {"Ik heb hem gisteren gezien toen hij naar huis ging met zijn nieuwe fiets.", "nl"},
        {"We looked at the budgets and the numbers for the second quarter are far better than expected.", "en"},
    };
    for (const auto& c : cases) {
        // A new recognizer for each text, so that no earlier text can sway the result.
        LanguageRecognizer recognizer;
        recognizer.processString(c.text);
        const QMap<QString, double> hypotheses = recognizer.languageHypotheses(5);
        // value() gives 0 for a code that isn't in the map, so a language left out altogether
        // fails here too.
        EXPECT_GE(hypotheses.value(c.language), 0.2) << c.text.toStdString() << " " << hypotheses.keys().join(u',').toStdString();
        EXPECT_LE(hypotheses.size(), 5);
        EXPECT_LE(recognizer.languageHypotheses(1).size(), 1);
    }
}

TEST(LanguageRecognizer, NothingToGuessFrom)
{
    LanguageRecognizer recognizer;
    recognizer.processString(QString());
    EXPECT_TRUE(recognizer.languageHypotheses(5).isEmpty());
    // The same recognizer goes on from the empty text; digits alone must not yield a language
    // either.
    recognizer.processString(QStringLiteral("12345 678"));
    EXPECT_TRUE(recognizer.languageHypotheses(5).isEmpty());
}
