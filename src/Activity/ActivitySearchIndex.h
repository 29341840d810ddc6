#pragma once
// The folded search text of each entry of the activity log, kept by id: entries never change
// once recorded, so a text is folded once and scanned as bytes by every later search. Owns
// its cache; main thread (the Activity window's model).

#include "Core/ActivityEntry.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <QStringView>
#include <QUuid>

namespace pm {

class ActivitySearchIndex {
public:
    // Case-, accent- and width-insensitive, composed (NFC), as UTF-8: terms and texts alike.
    static QByteArray folded(QStringView text);

    // Every term occurs in the entry's message, details or English category name.
    bool containsAll(const ActivityEntry& entry, const QByteArrayList& foldedTerms);
    // Drops the texts of entries no longer kept, once the cache has grown well past them.
    void prune(const QList<ActivityEntry>& keeping);

    const QHash<QUuid, QByteArray>& texts() const { return m_texts; }

private:
    const QByteArray& text(const ActivityEntry& entry);

    QHash<QUuid, QByteArray> m_texts;
};

} // namespace pm
