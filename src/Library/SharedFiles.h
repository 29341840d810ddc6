#pragma once
// The names of the recordings folder that are one file (hard links: the same device and
// inode), among the files a listing pass read. Such names are one recording, or one companion,
// seen twice: whatever is written to one lands in all, and a rewrite parts them. A plain value
// made on the listing task; any thread.

#include "Library/RecordingLinks.h"

#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

namespace pm {

class SharedFiles {
public:
    // From what the pass read; for a path of `more` that `reads` doesn't hold, its folder is
    // listed now.
    static SharedFiles of(const RecordingLinks::Reads& reads, const QStringList& more = {});

    // Whether another name read is the same file.
    bool isShared(const QString& path) const;
    // The names that share a file, a set a file: each set in plain code-point order, the sets
    // in the order of their first names.
    const QList<QStringList>& sets() const { return m_sets; }

private:
    QSet<QString> m_shared;
    QList<QStringList> m_sets;
};

} // namespace pm
