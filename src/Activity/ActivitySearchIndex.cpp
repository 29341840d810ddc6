/*
 * Folds an entry's text at its first search and answers later ones from the cache, which grows
 * until prune() is called.
 */
#include "Activity/ActivitySearchIndex.h"

#include "Foundation/TextFolding.h"

#include <QByteArrayView>
#include <QSet>

namespace pm {

QByteArray ActivitySearchIndex::folded(QStringView text)
{
    // Composed after folding, so that a character gives the same bytes whether it came composed or
    // as base and mark; the search compares bytes.
    return TextFolding::fold(text).normalized(QString::NormalizationForm_C).toUtf8();
}

const QByteArray& ActivitySearchIndex::text(const ActivityEntry& entry)
{
    auto found = m_texts.constFind(entry.id);
    if (found != m_texts.constEnd())
        return *found;
    // The level is left out: "error" finds what says so, not every error.
    const QString joined = entry.message + QLatin1Char('\n') + entry.details.value_or(QString()) + QLatin1Char('\n')
                         + englishName(entry.category);
    // The reference points into the cache, so it must be used before another insertion or a prune.
    return *m_texts.insert(entry.id, folded(joined));
}

bool ActivitySearchIndex::containsAll(const ActivityEntry& entry, const QByteArrayList& foldedTerms)
{
    const QByteArray& haystack = text(entry);
    for (const QByteArray& term : foldedTerms) {
        if (term.isEmpty())
            continue;
        if (term.size() > haystack.size() || QByteArrayView(haystack).indexOf(term) < 0)
            return false;
    }
    return true;
}

void ActivitySearchIndex::prune(const QList<ActivityEntry>& keeping)
{
    // Rebuilding the set of ids at each call would be wasteful: with 50 entries kept, up to 200
    // texts stay, and the 201st triggers the removal.
    if (m_texts.size() <= 2 * keeping.size() + 100)
        return;
    QSet<QUuid> kept;
    kept.reserve(keeping.size());
    for (const ActivityEntry& entry : keeping)
        kept.insert(entry.id);
    m_texts.removeIf([&kept](const auto& item) { return !kept.contains(item.key()); });
}

} // namespace pm
