#pragma once
// One shallow listing of a folder with each entry's type, size and dates, read with the
// listing itself (opendir + statx, links not followed). Owns the entries it read, as values.
// Any thread.

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace pm {

struct FolderListing {
    enum class Type { regular, directory, symbolicLink, other };
    enum class Outcome { listed, missing, accessDenied, unreadable };

    // The file a name stands for: names with the same key are hard links of one file.
    struct FileKey {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileKey&) const = default;
    };

    struct Entry {
        QString name;
        Type type = Type::other;
        std::optional<qint64> size;
        std::optional<QDateTime> created;   // the earlier of birth and modification (FileDates)
        std::optional<QDateTime> modified;
        std::optional<FileKey> file;
    };

    Outcome outcome = Outcome::listed;
    QString message;          // the system's description when unreadable
    std::vector<Entry> entries;   // in the order the file system gives them

    // missing: nothing at the path, or not a folder (links to folders are followed here).
    // Names beginning with a period are left out; so are entries that vanish while listed.
    static FolderListing list(const QString& path);
};

inline size_t qHash(const FolderListing::FileKey& key, size_t seed = 0) { return qHashMulti(seed, key.device, key.inode); }

} // namespace pm
