#pragma once
// One whitespace-separated token cut around its punctuation: what leads up to the
// first letter or number, the run from there to the last one, and what trails.
// Views into the caller's text, which must outlive it; any thread.

#include <QList>
#include <QStringView>

namespace pm {

struct WordToken {
    QStringView lead;
    QStringView core;
    QStringView trail;

    explicit WordToken(QStringView token);

    // The text split at runs of white space, line breaks included; no empty tokens.
    static QList<QStringView> split(QStringView text);
    // Tokens joined with single spaces.
    static QString join(const QList<QStringView>& tokens);

    // Whether the core holds a letter, of any script and plane; digits alone don't.
    bool hasLetter() const;

    // Whether a character (its first code point) is a letter or a number.
    static bool isLetterOrNumber(QStringView character);
};

} // namespace pm
