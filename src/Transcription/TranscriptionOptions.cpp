/*
 * Turns the free text of the vocabulary setting into a bounded list of distinct terms, and picks
 * the name a model is shown by.
 */
#include "Transcription/TranscriptionOptions.h"

#include "Foundation/Graphemes.h"
#include "Foundation/Trimming.h"

#include <QRegularExpression>
#include <QSet>

namespace pm {

namespace {

constexpr qsizetype kLongestTerm = 100;
constexpr qsizetype kMostTerms = 100;

} // namespace

QStringList TranscriptionOptions::vocabularyIn(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\n]"));
    QStringList terms;
    QSet<QString> seen;
    for (const QString& piece : text.split(separators)) {
        // Cut before the comparison, so two long terms that share their first 100 characters count
        // as one. "Qt, qt,,Linux" gives "Qt" and "Linux": the first spelling wins.
        const QString term = Graphemes::prefix(Trimming::trimmedOfSpacesAndTabs(piece), kLongestTerm).toString();
        if (term.isEmpty() || seen.contains(term.toLower()))
            continue;
        seen.insert(term.toLower());
        terms.append(term);
        if (terms.size() == kMostTerms)
            break;
    }
    return terms;
}

QString TranscriptionOptions::modelDisplayName() const
{
    return modelName.value_or(displayName(model.route, model.model));
}

} // namespace pm
