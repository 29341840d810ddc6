#pragma once
// What a rewritten file keeps of the file it replaces: permission bits, owner and group,
// user extended attributes and, where the content stays the same, its times. Read from the
// old file, given to the new one through its descriptor before it takes the old one's place
// (the umask never cuts the bits). A plain value; any thread.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <ctime>
#include <optional>
#include <sys/types.h>

namespace pm {

class FileAttributes {
public:
    // The same content keeps its access and modification times; new content gets the time
    // of its writing, so that readers know to read it again.
    enum class Times { keep, renew };

    // Links are not followed. Absent, with errno set, when the file can't be read.
    static std::optional<FileAttributes> of(const QString& path);

    bool isRegularFile() const;

    // Owner and group are given where the system permits it, user attributes where the file
    // system keeps them. 0, or the errno of the first other failure (the rest is still given).
    int giveTo(int fd, Times times) const;

private:
    FileAttributes() = default;

    mode_t m_mode = 0;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    timespec m_accessed {};
    timespec m_modified {};
    QMap<QString, QByteArray> m_extended;
};

} // namespace pm
