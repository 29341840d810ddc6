/*
 * Takes filler words and doubled words out of a text by splitting it into tokens, dropping some
 * and joining the rest. words picks the fillers for a whole transcript by guessing its languages
 * from a sample; removing applies such a set to one text and mends the punctuation and capital at
 * each gap. removingDoubledWords needs no set and compares neighbouring tokens. A text that loses
 * nothing is returned as it came, not rejoined, so its spacing stays.
 */
#include "Transcription/Hesitations.h"

#include "Foundation/Graphemes.h"
#include "Platform/LanguageRecognizer.h"
#include "Transcription/SentenceMarks.h"
#include "Transcription/WordToken.h"

namespace pm::Hesitations {

namespace {

constexpr qsizetype kLongestSample = 20000;
constexpr int kMostHypotheses = 5;
constexpr double kLeastProbability = 0.2;

bool containsAny(QStringView text, QStringView characters)
{
    return std::any_of(text.begin(), text.end(), [&](QChar c) { return characters.contains(c); });
}

QString without(QStringView text, QStringView characters)
{
    QString kept;
    for (const QChar c : text) {
        if (!characters.contains(c))
            kept += c;
    }
    return kept;
}

bool isNumberOnly(QStringView core)
{
    // all_of holds for an empty list, so without this check a token of punctuation alone would
    // count as a number and shield the filler after it.
    if (core.isEmpty())
        return false;
    const QList<uint> points = core.toUcs4();
    return std::all_of(points.begin(), points.end(), [](uint c) { return QChar::isNumber(c); });
}

QString capitalizingFirstLetter(const QString& text)
{
    // Goes by code points, so a letter outside the basic plane isn't split into surrogates. Digits
    // and marks before the first letter are passed over unchanged.
    const QList<uint> points = text.toUcs4();
    QString result;
    bool done = false;
    for (const uint c : points) {
        const char32_t point = c;
        const QString character = QString::fromUcs4(&point, 1);
        if (!done && QChar::isLetter(c)) {
            result += character.toUpper();
            done = true;
        } else {
            result += character;
        }
    }
    return done ? result : text;
}

QString sample(const QList<Transcript::Segment>& segments)
{
    QString text;
    qsizetype length = 0;
    for (const Transcript::Segment& segment : segments) {
        // Checked before a segment is added, so the last one goes in whole: at 19,990 graphemes a
        // segment of 500 still joins, and the count ends at 20,491 with its line break.
        if (length >= kLongestSample)
            break;
        text += segment.text + u'\n';
        length += Graphemes::count(segment.text) + 1;
    }
    return text;
}

QList<QString> tokensOf(const QString& text)
{
    QList<QString> tokens;
    for (const QStringView token : WordToken::split(text))
        tokens.append(token.toString());
    return tokens;
}

QString joined(const QList<QString>& tokens)
{
    return WordToken::join(QList<QStringView>(tokens.begin(), tokens.end()));
}

// Fills in the punctuation of the word before a removed filler word.
void repairAfterRemoval(QList<QString>& tokens, qsizetype at, const QString& removed)
{
    const WordToken gone(removed);
    // With nothing before the gap, the new first word takes the capital: "Um, so we start" becomes
    // "So we start". This happens whether or not the filler had one.
    if (at == 0) {
        if (at < tokens.size())
            tokens[at] = capitalizingFirstLetter(tokens[at]);
        return;
    }
    const WordToken before(tokens[at - 1]);
    // The filler opened a sentence, so the next word opens it now: "Yes. Um, we can" becomes "Yes.
    // We can". The filler's own marks go with it.
    if (SentenceMarks::endsSentence(before.trail, SentenceMarks::kAlphabeticEnds)) {
        if (at < tokens.size())
            tokens[at] = capitalizingFirstLetter(tokens[at]);
    } else if (containsAny(gone.trail, SentenceMarks::kAlphabeticEnds)) {
        // The sentence ended on the filler, so its end mark moves to the word before, whose comma
        // or semicolon gives way: "we agreed, um." becomes "we agreed."
        tokens[at - 1] = before.lead.toString() + before.core.toString() + without(before.trail, u",;") + without(gone.trail, u",");
    } else if (gone.trail.contains(u',') && tokens[at - 1].endsWith(u',')) {
        // Two commas enclosed the filler, and the one left over goes as well: "well, um, yes"
        // becomes "well yes".
        tokens[at - 1].chop(1);
    }
}

} // namespace

const QSet<QString>& all()
{
    // Looked up with a lower-cased word, so an entry with a capital would never match.
    static const QSet<QString> words{
        QStringLiteral("um"), QStringLiteral("umm"), QStringLiteral("uh"), QStringLiteral("uhh"),
        QStringLiteral("er"), QStringLiteral("erm"), QStringLiteral("hmm"), QStringLiteral("hm"),
        QStringLiteral("mm"), QStringLiteral("mhm"), QStringLiteral("euh"), QStringLiteral("heu"),
        QStringLiteral("hum"), QStringLiteral("hem"), QStringLiteral("äh"), QStringLiteral("ähm"),
        QStringLiteral("öhm"), QStringLiteral("em"), QStringLiteral("mmm"), QStringLiteral("ahn"),
        QStringLiteral("hã"), QStringLiteral("ehm"), QStringLiteral("mh"), QStringLiteral("mmh"),
        QStringLiteral("uhm"),
    };
    return words;
}

const QMap<QString, QString>& wordsIn()
{
    // Each key has to be in all() too, since words can only take away from that set. Keyed by the
    // word, the map holds one language for each.
    static const QMap<QString, QString> words{
        {QStringLiteral("um"), QStringLiteral("pt")},
        {QStringLiteral("em"), QStringLiteral("pt")},
        {QStringLiteral("er"), QStringLiteral("de")},
        {QStringLiteral("hem"), QStringLiteral("nl")},
    };
    return words;
}

QSet<QString> words(const QList<Transcript::Segment>& segments)
{
    LanguageRecognizer recognizer;
    recognizer.processString(sample(segments));
    const QMap<QString, double> hypotheses = recognizer.languageHypotheses(kMostHypotheses);
    QSet<QString> result = all();
    for (auto word = wordsIn().cbegin(); word != wordsIn().cend(); ++word) {
        // A language the recognizer doesn't list counts as 0. More than one can pass: at 0.6 for
        // "pt" and 0.3 for "de", the words "um", "em" and "er" are all spared.
        if (hypotheses.value(word.value(), 0.0) >= kLeastProbability)
            result.remove(word.key());
    }
    return result;
}

QString removing(const QSet<QString>& words, const QString& text)
{
    QList<QString> tokens = tokensOf(text);
    bool removedAny = false;
    qsizetype i = 0;
    while (i < tokens.size()) {
        const WordToken token(tokens[i]);
        const bool filler = token.lead.isEmpty() && words.contains(token.core.toString().toLower());
        // After a bare number the word may be a unit: "5 mm" keeps its "mm", though that is in the
        // list. A token with marks in front of its word is kept as well.
        if (!filler || (i > 0 && isNumberOnly(WordToken(tokens[i - 1]).core))) {
            ++i;
            continue;
        }
        // The index stays where it is, because the next token has moved into this place; in "um uh
        // so" both fillers are caught that way.
        const QString removed = tokens.takeAt(i);
        removedAny = true;
        repairAfterRemoval(tokens, i, removed);
    }
    return removedAny ? joined(tokens) : text;
}

QString removingDoubledWords(const QString& text)
{
    QList<QString> tokens = tokensOf(text);
    bool removedAny = false;
    qsizetype i = 1;
    while (i < tokens.size()) {
        const WordToken previous(tokens[i - 1]);
        const WordToken current(tokens[i]);
        // At most a single comma may stand between the two, so "No. No" stays, and the letter test
        // keeps repeated numbers such as "10 10". Case is ignored.
        const bool doubled = current.lead.isEmpty() && (previous.trail.isEmpty() || previous.trail == u",") &&
                             previous.hasLetter() && previous.core.toString().toLower() == current.core.toString().toLower();
        if (!doubled) {
            ++i;
            continue;
        }
        // The first word's spelling is kept with the second one's closing marks: "The, the plan"
        // becomes "The plan". The index doesn't move on, so "the the the" shrinks to one word.
        tokens[i - 1] = previous.lead.toString() + previous.core.toString() + current.trail.toString();
        tokens.removeAt(i);
        removedAny = true;
    }
    return removedAny ? joined(tokens) : text;
}

} // namespace pm::Hesitations
