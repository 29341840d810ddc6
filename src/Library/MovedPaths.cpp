/*
 * Answers where a moved file went. Both ends of each move are standardized on the way in and paths
 * again on lookup, so different spellings meet at one key.
 */
#include "Library/MovedPaths.h"

#include "Foundation/FilePaths.h"

namespace pm {

MovedPaths::MovedPaths(const QList<RecordingFiles::Move>& moves)
{
    m_places.reserve(moves.size());
    for (const RecordingFiles::Move& move : moves) {
        const QString from = FilePaths::standardized(move.from);
        // insert() would overwrite: after a to b and a to c, a stays at b.
        if (!m_places.contains(from))
            m_places.insert(from, FilePaths::standardized(move.to));
    }
}

bool MovedPaths::moved(const QString& path) const
{
    return m_places.contains(FilePaths::standardized(path));
}

QString MovedPaths::of(const QString& path) const
{
    const auto found = m_places.constFind(FilePaths::standardized(path));
    return found == m_places.cend() ? path : *found;
}

} // namespace pm
