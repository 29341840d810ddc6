/*
 * Splits the search text into words, folds each once for the whole pass, then tests the entries
 * one by one against level, category and words.
 */
#include "Activity/ActivityFilter.h"

#include "Activity/ActivitySearchIndex.h"

#include <QByteArrayList>

namespace pm {

QStringList ActivityFilter::searchTerms() const
{
    QStringList terms;
    QString term;
    for (const QChar c : searchText) {
        if (c.isSpace()) {
            if (!term.isEmpty())
                terms.append(std::exchange(term, QString()));
        } else {
            term.append(c);
        }
    }
    // The last word has no white space after it to end it.
    if (!term.isEmpty())
        terms.append(term);
    return terms;
}

QList<ActivityEntry> ActivityFilter::apply(const QList<ActivityEntry>& entries, ActivitySearchIndex& index) const
{
    QByteArrayList folded;
    for (const QString& term : searchTerms())
        folded.append(ActivitySearchIndex::folded(term));
    QList<ActivityEntry> shown;
    for (const ActivityEntry& entry : entries) {
        // The cheap comparisons come first, so an entry they reject never has its text folded into
        // the index.
        if (entry.level < minimumLevel || (category && entry.category != *category))
            continue;
        if (folded.isEmpty() || index.containsAll(entry, folded))
            shown.append(entry);
    }
    return shown;
}

} // namespace pm
