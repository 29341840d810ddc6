#pragma once
// A private folder an update works in, beside the installed tree: the download and the unpacked
// release wait there. Held by the process that made it while the value lives, through an
// exclusive lock (flock) on a file inside, which the system lets go of however that process
// ends; a folder of this user's that nobody else can write and no process holds is a leftover
// of an update that was killed or refused, and any copy may sweep it. Owns the lock's
// descriptor; made and swept on any thread.

#include "Platform/FileDescriptor.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace pm {

class UpdateWorkFolder {
public:
    static constexpr char kPrefix[] = ".Parleyminder-update-";  // + a random suffix
    static constexpr char kLockName[] = ".held";

    // Makes a new folder (kPrefix + a random suffix, 0700) beside the tree, never taking anything
    // already there, and holds it. Throws FileError.
    static std::shared_ptr<const UpdateWorkFolder> make(const QString& tree);

    // Removes every work folder beside the tree that this user (the effective one) owns, that
    // no other user can write and that no process holds, holding each while it goes; another
    // user's folders, links and other names are left alone. Returns the folders removed.
    // Never throws.
    static QStringList sweep(const QString& tree);

    const QString& path() const { return m_path; }

private:
    UpdateWorkFolder(QString path, FileDescriptor lock) : m_path(std::move(path)), m_lock(std::move(lock)) {}

    QString m_path;
    FileDescriptor m_lock;
};

} // namespace pm
