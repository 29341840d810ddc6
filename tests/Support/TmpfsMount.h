#pragma once
// A small file system of a given size, and of a given number of file entries when asked,
// mounted on a folder for as long as the object lives, to run out of room on: a tmpfs, which
// only root may mount (and not in every container). Says why when it couldn't. Header-only;
// the test's thread.

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

namespace pm::test {

class TmpfsMount {
public:
    TmpfsMount(const QString& folder, qint64 bytes, std::optional<qint64> entries = {})
        : m_folder(QFile::encodeName(folder))
    {
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("mounting a tmpfs needs root");
            return;
        }
        QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (entries)
            options += ",nr_inodes=" + QByteArray::number(*entries);
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0)
            m_mounted = true;
        else
            m_whyNot = QStringLiteral("mounting a tmpfs failed: ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }

    bool isMounted() const { return m_mounted; }
    const QString& whyNot() const { return m_whyNot; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace pm::test
