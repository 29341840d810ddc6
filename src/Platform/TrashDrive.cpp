/*
 * Finds where a file's drive begins by comparing stat device numbers on the way up from a folder,
 * and asks GIO's mount entry whether the desktop counts the mount as the system's own.
 */
#include "Platform/TrashDrive.h"

#include <QFile>
#include <QFileInfo>

#include <gio/gunixmounts.h>
#include <memory>
#include <sys/stat.h>

namespace pm::TrashDrive {

namespace {

struct MountFree {
    void operator()(GUnixMountEntry* mount) const { g_unix_mount_free(mount); }
};
using MountHandle = std::unique_ptr<GUnixMountEntry, MountFree>;

} // namespace

std::optional<dev_t> device(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info.st_dev;
}

QString topFolder(const QString& folder, dev_t device)
{
    QString top = folder;
    while (top != QLatin1String("/")) {
        const QString above = QFileInfo(top).path();
        // The parameter hides the function, hence the qualified name. An unreadable parent
        // compares unequal too and ends the climb.
        if (TrashDrive::device(above) != device)
            break;
        top = above;
    }
    return top;
}

bool keepsTrash(const QString& file)
{
    // The same judgement as the file manager's: a Trash it wouldn't list is a file lost.
    const MountHandle mount(g_unix_mount_for(QFile::encodeName(file).constData(), nullptr));
    // A path without a mount entry counts as keeping a Trash.
    return !mount || !g_unix_mount_is_system_internal(mount.get());
}

} // namespace pm::TrashDrive
