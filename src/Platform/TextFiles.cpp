#include "Platform/TextFiles.h"

#include "Platform/FileError.h"
#include "Platform/Xattr.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace pm::TextFiles {

namespace {

// The temporary file starts hidden so that listings of the folder pass it by.
constexpr char kTemporaryPattern[] = "/.writing-XXXXXX";

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int close()
    {
        const int result = m_fd >= 0 ? ::close(m_fd) : 0;
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// A temporary file that is unlinked unless it was renamed into place.
class TemporaryName {
public:
    explicit TemporaryName(QByteArray path) : m_path(std::move(path)) {}
    ~TemporaryName()
    {
        if (!m_kept)
            ::unlink(m_path.constData());
    }
    const char* get() const { return m_path.constData(); }
    void keep() { m_kept = true; }

private:
    QByteArray m_path;
    bool m_kept = false;
};

mode_t processUmask()
{
    // umask() can only be read by setting it, which races with other threads: ask /proc.
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("Umask:")) {
                    bool ok = false;
                    const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                    if (ok)
                        return static_cast<mode_t>(value & 0777);
                }
            }
        }
        return static_cast<mode_t>(022);
    }();
    return mask;
}

QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(fd, bytes.constData() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += result;
    }
    return true;
}

// What the replaced file had, given to the new one; failures here are not the write's.
void carryOver(int fd, const QString& target, const struct stat* existing)
{
    if (!existing) {
        ::fchmod(fd, 0666 & ~processUmask());
        return;
    }
    if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())
        (void)::fchown(fd, existing->st_uid, existing->st_gid);
    ::fchmod(fd, existing->st_mode & 07777);
    const QMap<QString, QByteArray> attributes = Xattr::all(target);
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const QByteArray name = "user." + it.key().toUtf8();
        ::fsetxattr(fd, name.constData(), it.value().constData(), it.value().size(), 0);
    }
}

} // namespace

std::optional<QString> readUTF8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Stateless: a sequence cut off at the end is an error, not state kept for more bytes.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void writeAtomically(const QString& path, const QString& text)
{
    writeBytesAtomically(path, text.toUtf8());
}

void writeBytesAtomically(const QString& path, const QByteArray& bytes)
{
    const QString target = resolvedTarget(path);
    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(nativeTarget.constData(), &existing) == 0 && S_ISREG(existing.st_mode);

    QByteArray temporaryPath = QFile::encodeName(QFileInfo(target).absolutePath()) + kTemporaryPattern;
    FileDescriptor fd(::mkostemp(temporaryPath.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw FileError(FileError::Operation::write, path, errno);
    TemporaryName temporary(temporaryPath);

    if (!writeAll(fd.get(), bytes))
        throw FileError(FileError::Operation::write, path, errno);
    carryOver(fd.get(), target, exists ? &existing : nullptr);
    if (::fsync(fd.get()) != 0 || fd.close() != 0)
        throw FileError(FileError::Operation::write, path, errno);
    if (::rename(temporary.get(), nativeTarget.constData()) != 0)
        throw FileError(FileError::Operation::write, path, errno);
    temporary.keep();
}

} // namespace pm::TextFiles
