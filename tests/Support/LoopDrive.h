#pragma once
// A real drive for the tests, mounted on a folder for as long as the object lives: an image
// file on a loop device, made with mkfs.exfat and mounted with mount.exfat-fuse as Debian mounts
// a USB stick, made with mkntfs and mounted with ntfs-3g as an NTFS disk is, or made with
// mkfs.ext4 (of a given number of file entries) and mounted by the kernel. Unmounted and
// detached when it goes. Needs root, loop devices and, for exFAT and NTFS, FUSE; says why when
// it couldn't. Header-only; the test's thread.

#include <QDir>
#include <gtest/gtest.h>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::test {

struct LoopDriveOptions {
    qint64 bytes = 32 << 20;
    std::optional<int> fileEntries;   // ext4 only
};

class LoopDrive {
public:
    enum class Kind { exfat, ntfs, ext4 };
    using Options = LoopDriveOptions;

    // The image is made beside the mount point, which is made when missing.
    LoopDrive(const QString& mountPoint, Kind kind, Options options = {})
        : m_mountPoint(mountPoint), m_image(mountPoint + QStringLiteral(".img")), m_kind(kind)
    {
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("mounting a drive image needs root");
            return;
        }
        if (!QFile::exists(QStringLiteral("/dev/loop-control"))) {
            m_whyNot = QStringLiteral("there are no loop devices here");
            return;
        }
        if (kind != Kind::ext4 && !QFile::exists(QStringLiteral("/dev/fuse"))) {
            m_whyNot = QStringLiteral("there is no FUSE device here");
            return;
        }
        QDir().mkpath(mountPoint);
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(options.bytes)) {
            m_whyNot = QStringLiteral("the image couldn't be made");
            return;
        }
        image.close();
        const QHash<Kind, QStringList> formats{
            {Kind::exfat, {QStringLiteral("mkfs.exfat")}},
            {Kind::ntfs, {QStringLiteral("mkntfs"), QStringLiteral("-F"), QStringLiteral("-f"), QStringLiteral("-q")}},
            {Kind::ext4, {QStringLiteral("mkfs.ext4"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-m"),
                          QStringLiteral("0")}},
        };
        QStringList format = formats.value(kind);
        if (options.fileEntries)
            format << QStringLiteral("-N") << QString::number(*options.fileEntries);
        // Tools the set-up script installs: missing ones are a fault of the machine, not a skip.
        m_failure = run(format << m_image);
        if (!m_failure.isEmpty())
            return;
        const QString attached = output({QStringLiteral("losetup"), QStringLiteral("-f"), QStringLiteral("--show"), m_image});
        if (attached.isEmpty()) {
            m_whyNot = QStringLiteral("no loop device could be attached");
            return;
        }
        m_device = attached;
        m_failure = mount(false);
    }
    LoopDrive(const LoopDrive&) = delete;
    LoopDrive& operator=(const LoopDrive&) = delete;
    ~LoopDrive()
    {
        unmount();
        if (!m_device.isEmpty())
            run({QStringLiteral("losetup"), QStringLiteral("-d"), m_device});
        QFile::remove(m_image);
    }

    bool isMounted() const { return m_mounted; }
    // Why the machine can't mount one (a skip); empty when it could.
    const QString& whyNot() const { return m_whyNot; }
    // What failed although the machine could (a failure); empty when nothing did.
    const QString& failure() const { return m_failure; }
    const QString& path() const { return m_mountPoint; }

    // Takes all its room for bytes: one file as long as it grows, then folders until even a
    // folder's first block finds none (ext4 keeps a pool for those).
    void fillBytes() const
    {
        const int fd = ::open(QFile::encodeName(m_mountPoint + QStringLiteral("/filler")).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(1 << 16, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(fd);
        for (int i = 0; ::mkdir(QFile::encodeName(m_mountPoint + QStringLiteral("/fill-%1").arg(i)).constData(), 0700) == 0;
             ++i) {
        }
        ASSERT_EQ(errno, ENOSPC);
    }

    // Takes all its file entries with empty files, then gives `spare` of them back.
    void fillEntries(int spare = 0) const
    {
        QStringList made;
        for (int i = 0;; ++i) {
            const QString name = m_mountPoint + QStringLiteral("/entry-%1").arg(i);
            const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                ASSERT_EQ(errno, ENOSPC);
                break;
            }
            ::close(fd);
            made.append(name);
        }
        for (int i = 0; i < spare; ++i)
            ASSERT_TRUE(QFile::remove(made.takeLast()));
    }

    // Mounted again, read-only or not, with what it holds.
    bool remount(bool readOnly)
    {
        unmount();
        m_failure = mount(readOnly);
        return m_mounted;
    }

private:
    static QString run(const QStringList& command)
    {
        QProcess process;
        // A FUSE daemon keeps what it inherited: nothing of ours.
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(command.first(), command.mid(1));
        if (!process.waitForFinished(60000))
            return command.first() + QStringLiteral(" didn't run: ") + process.errorString();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return command.join(u' ') + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }

    static QString output(const QStringList& command)
    {
        QProcess process;
        process.start(command.first(), command.mid(1));
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return {};
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    QString mount(bool readOnly)
    {
        const QHash<Kind, QStringList> mounts{
            {Kind::exfat, {QStringLiteral("mount.exfat-fuse")}},
            {Kind::ntfs, {QStringLiteral("ntfs-3g")}},
            {Kind::ext4, {QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("ext4")}},
        };
        QStringList command = mounts.value(m_kind);
        if (readOnly)
            command << QStringLiteral("-o") << QStringLiteral("ro");
        const QString failed = run(command << m_device << m_mountPoint);
        m_mounted = failed.isEmpty();
        return failed;
    }

    void unmount()
    {
        if (m_mounted)
            run({QStringLiteral("umount"), m_mountPoint});
        m_mounted = false;
    }

    QString m_mountPoint;
    QString m_image;
    Kind m_kind;
    QString m_device;
    bool m_mounted = false;
    QString m_whyNot;
    QString m_failure;
};

} // namespace pm::test

// Skips the test where the machine can't mount the drive, fails it where mounting failed.
#define PM_REQUIRE_DRIVE(drive)                                                                        \
    do {                                                                                               \
        if (!(drive).whyNot().isEmpty())                                                               \
            GTEST_SKIP() << (drive).whyNot().toStdString();                                            \
        ASSERT_TRUE((drive).isMounted()) << (drive).failure().toStdString();                          \
    } while (false)
