/*
 * Groups path names by the key of the file they lead to: first the names the pass read, then those
 * found by listing the folders of extra paths it missed. Groups of two or more names fill the
 * lookup set and the sorted sets together, so isShared() and sets() agree.
 */
#include "Library/SharedFiles.h"

#include "Foundation/FilePaths.h"
#include "Foundation/NameOrder.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace pm {

SharedFiles SharedFiles::of(const RecordingLinks::Reads& reads, const QStringList& more)
{
    QHash<FolderListing::FileKey, QStringList> names;
    for (auto read = reads.cbegin(); read != reads.cend(); ++read) {
        if (read->file)
            names[*read->file].append(read.key());
    }
    // A file the pass didn't read is found with the other names of its folder, as the
    // relinking finds them.
    QSet<QString> listed;
    for (const QString& path : more) {
        const QString folder = QFileInfo(path).absolutePath();
        // A folder listed twice would append its names twice, and a file with a single name would
        // then count as shared.
        if (reads.contains(path) || listed.contains(folder))
            continue;
        listed.insert(folder);
        for (const FolderListing::Entry& entry : FolderListing::list(folder).entries) {
            const QString name = FilePaths::standardized(folder + QLatin1Char('/') + entry.name);
            if (entry.type == FolderListing::Type::regular && entry.file && !reads.contains(name))
                names[*entry.file].append(name);
        }
    }
    SharedFiles shared;
    for (QStringList& file : names) {
        if (file.size() < 2)
            continue;
        std::sort(file.begin(), file.end(), NameOrder::codePointsBefore);
        for (const QString& path : std::as_const(file))
            shared.m_shared.insert(path);
        // The move comes last because it empties the list that the lookup set was just filled
        // from.
        shared.m_sets.append(std::move(file));
    }
    std::sort(shared.m_sets.begin(), shared.m_sets.end(), [](const QStringList& a, const QStringList& b) {
        return NameOrder::codePointsBefore(a.first(), b.first());
    });
    return shared;
}

bool SharedFiles::isShared(const QString& path) const
{
    return m_shared.contains(path);
}

} // namespace pm
