// The transcript edits' checks of filler words in single lines, in whole transcripts
// and in a language where some of them are real words, and words said twice in a row.

#include "SelfTests/Synthetic/CheckTexts.h"
#include "SelfTests/Synthetic/TranscriptEditChecks.h"
#include "Transcription/Hesitations.h"
#include "Transcription/TranscriptEdit.h"

#include <algorithm>

namespace pm::TranscriptEditChecks {

namespace {

struct LinePair {
    const char* input;
    const char* expected;
};

// Punctuation and capitals repaired around a removed filler; fillers in parentheses, after a
// number and inside longer words stay.
constexpr LinePair kHesitationLines[] = {
    {"I, uh, think so.", "I think so."},
    {"Um, yes.", "Yes."},
    {"I think, um.", "I think."},
    {"So uh we go.", "So we go."},
    {"UM, right", "Right"},
    {"Well uh...", "Well..."},
    {"Hmm. Okay, euh, d'accord.", "Okay d'accord."},
    {"Uh, uh, I think", "I think"},
    {"\u00C4hm ja", "Ja"},
    {"It's 5 mm wide.", "It's 5 mm wide."},
    {"The (um) note", "The (um) note"},
    {"Umbrella, humming, ehmm", "Umbrella, humming, ehmm"},
    {"No hesitation here.", "No hesitation here."},
};

// Case and punctuation ignored in the comparison; numbers and a sentence end keep both words.
constexpr LinePair kDoubledLines[] = {
    {"the the plan", "the plan"},
    {"je, je pense", "je pense"},
    {"The the.", "The."},
    {"no no no", "no"},
    {"I had had enough", "I had enough"},
    {"a b", "a b"},
    {"2 2", "2 2"},
    {"It is. Is it?", "It is. Is it?"},
};

QString quotedInCurlyQuotes(const QString& text)
{
    return QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
}

// Doubled words aren't part of this edit, so a "the the" in the text has to survive it.
TranscriptEdit withoutFillers()
{
    TranscriptEdit edit;
    edit.fillerWords = true;
    return edit;
}

// "um carro" and "em breve" use "um" and "em" as ordinary words, while "hum" and "Uh" are
// hesitations. The lines are whole sentences so that the language can be told from them, and they
// have no starts, as times play no part here.
Transcript portuguese()
{
    const QString ana = QStringLiteral("Ana");
    return tiny({}, {{std::nullopt, ana, QStringLiteral("Eu tenho um carro novo e, hum, quero vender em breve porque n\u00E3o preciso dele.")},
                     {std::nullopt, QStringLiteral("Jo\u00E3o"),
                      QStringLiteral("Uh, entendi. Voc\u00EA j\u00E1 falou com algu\u00E9m sobre isso? Eu conhe\u00E7o um amigo que procura um carro.")},
                     {std::nullopt, ana, QStringLiteral("Ainda n\u00E3o, mas vou pensar nisso em casa com a minha fam\u00EDlia.")}});
}

// A QSet has no fixed order, and Qt's hash seed can change it from run to run. Sorting keeps the
// text of a failure the same each time.
QString sortedWords(const QSet<QString>& words)
{
    QStringList sorted(words.begin(), words.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(QLatin1Char(' '));
}

// Uses the full set from Hesitations::all(), without fitting it to a language. In "Hmm. Okay, euh,
// d'accord." the sentence "Hmm." goes with its full stop and "euh" takes both commas along, which
// leaves "Okay d'accord." In "Well uh..." the dots stay, now after "Well".
void checkHesitationLines(const SelfTest::Checks& checks)
{
    for (const LinePair& line : kHesitationLines) {
        const QString input = QString::fromUtf8(line.input);
        const QString result = Hesitations::removing(Hesitations::all(), input);
        checks.check(result == QString::fromUtf8(line.expected),
                      QStringLiteral("hesitations out of ") + quotedInCurlyQuotes(input), [&] { return result; });
    }
}

void checkFillerEdits(const SelfTest::Checks& checks, const Transcript& meeting)
{
    const Transcript edited = meeting.applying(withoutFillers(), std::nullopt, twoHoursEast());
    const QStringList editedTexts = texts(edited.segments);
    // The meeting's line "Uh." has nothing left once its filler is gone, so its segment is dropped
    // and four texts remain. "the the" is still in the second one, because doubled words are a
    // separate edit.
    checks.check(editedTexts == QStringList{QStringLiteral("Hello everyone, thanks for joining."),
                                             QStringLiteral("Hi! I think the the plan is ready."),
                                             QStringLiteral("Let me share my screen."),
                                             QStringLiteral("So what I wanted to say is that we should really move the launch.")}
                      && edited.editItems() == QList<QString>{QStringLiteral("without filler words")},
                  QStringLiteral("without filler words: at the start of a sentence, within, and a line left empty goes"),
                  [&] { return CheckTexts::list(editedTexts); });

    const Transcript spoken = portuguese();
    const QSet<QString> portugueseWords = Hesitations::words(spoken.segments);
    const auto has = [](const QSet<QString>& words, const char* word) { return words.contains(QLatin1String(word)); };
    // The set fitted to a transcript must lack the words that are real in its language and still
    // hold the rest, so both sides are checked.
    checks.check(!has(portugueseWords, "um") && !has(portugueseWords, "em") && has(portugueseWords, "uh") && has(portugueseWords, "er"),
                  QStringLiteral("in Portuguese, \u201Cum\u201D (a) and \u201Cem\u201D (in) are words, not hesitations"),
                  [&] { return sortedWords(portugueseWords); });

    const QStringList spokenTexts = texts(spoken.applying(withoutFillers(), std::nullopt, QTimeZone::systemTimeZone()).segments);
    // The size check guards the two indexes. "e, hum, quero" loses the filler with both commas and
    // becomes "e quero", and "Uh, entendi" gets its capital back as "Entendi", while "um carro"
    // and "em breve" stay.
    checks.check(spokenTexts.size() >= 2
                      && spokenTexts[0] == QStringLiteral("Eu tenho um carro novo e quero vender em breve porque n\u00E3o preciso dele.")
                      && spokenTexts[1]
                             == QStringLiteral("Entendi. Voc\u00EA j\u00E1 falou com algu\u00E9m sobre isso? Eu conhe\u00E7o um amigo que procura um carro."),
                  QStringLiteral("a Portuguese transcript keeps them, and loses its hesitations"));

    // "em" and "hem" don't occur in this sentence, yet they have to be in the set: the choice
    // follows the language, not the fillers that were used.
    const QSet<QString> englishWords = Hesitations::words(
        {{std::nullopt, std::nullopt, QStringLiteral("Um, so er, we should look at the numbers again before the meeting with the board.")}});
    checks.check(has(englishWords, "um") && has(englishWords, "er") && has(englishWords, "em") && has(englishWords, "hem"),
                  QStringLiteral("in English, all of them go"));
}

// A run shrinks to one word however long it is: "no no no" becomes "no". "The the." keeps the
// first word's capital and the second one's full stop, and "je, je pense" loses the comma between
// the two. The meaning isn't looked at, so the correct "had had" loses a word too.
void checkDoubledWords(const SelfTest::Checks& checks, const Transcript& meeting)
{
    for (const LinePair& line : kDoubledLines) {
        const QString input = QString::fromUtf8(line.input);
        const QString result = Transcript::removingDoubledWords(input);
        checks.check(result == QString::fromUtf8(line.expected), QStringLiteral("a word said twice in ") + quotedInCurlyQuotes(input),
                      [&] { return result; });
    }

    TranscriptEdit doubled;
    doubled.doubledWords = true;
    const QStringList editedTexts = texts(meeting.applying(doubled, std::nullopt, twoHoursEast()).segments);
    // The mirror image of the filler check: "the the" shrinks to "the", and "uh" with its commas
    // stays.
    checks.check(editedTexts.size() >= 2 && editedTexts[1] == QStringLiteral("Hi! I, uh, think the plan is ready."),
                  QStringLiteral("without doubled words, in a transcript"));
}

} // namespace

// The parts don't depend on each other and store no copies for later checks. Single lines come
// first, so a broken word rule shows up there before it shows in whole transcripts.
void checkFillerAndDoubledWords(const SelfTest::Checks& checks, const Transcript& meeting)
{
    checkHesitationLines(checks);
    checkFillerEdits(checks, meeting);
    checkDoubledWords(checks, meeting);
}

} // namespace pm::TranscriptEditChecks
