#pragma once
// Where files went after a list of moves: each moved file's standardized old path to its
// standardized new one, the first move of a path winning, so that whatever holds a path can
// follow the move however the path was spelt. Owns that lookup; any thread.

#include "Library/RecordingFiles.h"

#include <QHash>
#include <QList>
#include <QString>

namespace pm {

class MovedPaths {
public:
    explicit MovedPaths(const QList<RecordingFiles::Move>& moves);

    bool moved(const QString& path) const;
    // The new place of a standardized path (a key or a stored value), else the path itself;
    // no need to standardize it again.
    QString ofKey(const QString& key) const { return m_places.value(key, key); }
    // The new place of a path in any spelling, else the path as given.
    QString of(const QString& path) const;

    // The table with each standardized key that moved under its new place; when two entries
    // land on one key, the first met keeps it.
    template <typename Value>
    QHash<QString, Value> rekeyed(const QHash<QString, Value>& table) const
    {
        QHash<QString, Value> moved;
        moved.reserve(table.size());
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            const QString key = ofKey(it.key());
            if (!moved.contains(key))
                moved.insert(key, it.value());
        }
        return moved;
    }

private:
    QHash<QString, QString> m_places;
};

} // namespace pm
