#pragma once
// Guesses the language of a text from its letter n-grams (libexttextcat), naming
// languages by their BCP 47 codes ("pt", "de", "nl", "zh-Hans"). Owns the last
// text's hypotheses; one instance per guess, any thread.

#include <QMap>
#include <QString>

namespace pm {

class LanguageRecognizer {
public:
    // Replaces the hypotheses by those of the given text.
    void processString(const QString& text);

    // At most `maximum` candidate languages with their probabilities. Every candidate
    // the classifier returns counts alike (1 / the number of candidates, so at least
    // 0.2 with its five at most); an unknown or too short text gives none.
    QMap<QString, double> languageHypotheses(int maximum) const;

private:
    QList<QString> m_candidates;  // best first
};

} // namespace pm
