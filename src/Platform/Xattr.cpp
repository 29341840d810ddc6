/*
 * Wraps the Linux extended attribute calls for names in the "user." namespace, in forms that
 * follow a symbolic link or stay on the link itself. Reads and listings share readGrowing(), which
 * copes with values of unknown length; setting and removing answer with an errno. all() lists the
 * raw names first, then reads each value by its full name.
 */
#include "Platform/Xattr.h"

#include <QFile>
#include <cerrno>
#include <sys/xattr.h>
#include <vector>

namespace pm::Xattr {

namespace {

const QByteArray kPrefix = QByteArrayLiteral("user.");

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray fullName(const QString& name)
{
    // "role" becomes "user.role"; all() takes the same prefix off again.
    return kPrefix + name.toUtf8();
}

ssize_t getRaw(const QByteArray& path, const QByteArray& name, void* buffer, size_t size, Links links)
{
    return links == Links::follow ? ::getxattr(path.constData(), name.constData(), buffer, size)
                                  : ::lgetxattr(path.constData(), name.constData(), buffer, size);
}

ssize_t listRaw(const QByteArray& path, char* buffer, size_t size, Links links)
{
    return links == Links::follow ? ::listxattr(path.constData(), buffer, size)
                                  : ::llistxattr(path.constData(), buffer, size);
}

// The attribute may grow between asking for its size and reading it: ask again then. Most
// attributes are short: the first call reads them whole, sparing the asking.
template <typename Read>
std::optional<QByteArray> readGrowing(Read read)
{
    // A 300-byte value doesn't fit, so the first read fails with ERANGE; its size is then asked
    // and a second read fetches it. Any other error ends the search at once.
    char shortValue[256];
    const ssize_t length = read(shortValue, sizeof shortValue);
    if (length >= 0)
        return QByteArray(shortValue, length);
    if (errno != ERANGE)
        return std::nullopt;
    // Bounded, so a value that keeps growing gives nothing after four rounds and not an endless
    // loop.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray buffer(size, Qt::Uninitialized);
        const ssize_t got = read(buffer.data(), buffer.size());
        if (got >= 0) {
            // The value may also have shrunk since its size was asked: 300 bytes announced and 280
            // read leave 280, without the uninitialized rest.
            buffer.truncate(got);
            return buffer;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> get(const QString& path, const QString& name, Links links)
{
    const QByteArray native = nativePath(path);
    const QByteArray attribute = fullName(name);
    return readGrowing([&](char* buffer, size_t size) { return getRaw(native, attribute, buffer, size, links); });
}

int set(const QString& path, const QString& name, const QByteArray& value, Links links)
{
    const QByteArray native = nativePath(path);
    const QByteArray attribute = fullName(name);
    // With flags of 0 the call creates the attribute or replaces one that is there. Linux keeps no
    // user attributes on symbolic links, so without following, a set on a link fails.
    const int result = links == Links::follow
        ? ::setxattr(native.constData(), attribute.constData(), value.constData(), value.size(), 0)
        : ::lsetxattr(native.constData(), attribute.constData(), value.constData(), value.size(), 0);
    return result == 0 ? 0 : errno;
}

int set(int fd, const QString& name, const QByteArray& value)
{
    const QByteArray attribute = fullName(name);
    return ::fsetxattr(fd, attribute.constData(), value.constData(), value.size(), 0) == 0 ? 0 : errno;
}

int remove(const QString& path, const QString& name, Links links)
{
    const QByteArray native = nativePath(path);
    const QByteArray attribute = fullName(name);
    const int result = links == Links::follow ? ::removexattr(native.constData(), attribute.constData())
                                              : ::lremovexattr(native.constData(), attribute.constData());
    return result == 0 ? 0 : errno;
}

QMap<QString, QByteArray> all(const QString& path, Links links)
{
    QMap<QString, QByteArray> result;
    const QByteArray native = nativePath(path);
    // A failed listing gives an empty map, the same as a file with no user attributes.
    const std::optional<QByteArray> names =
        readGrowing([&](char* buffer, size_t size) { return listRaw(native, buffer, size, links); });
    if (!names)
        return result;
    // The list is NUL-terminated names one after another.
    for (const QByteArray& attribute : names->split('\0')) {
        // "user.a\0user.b\0" splits into "user.a", "user.b" and an empty piece after the last NUL,
        // which is dropped here along with names of other namespaces.
        if (!attribute.startsWith(kPrefix) || attribute.size() == kPrefix.size())
            continue;
        const std::optional<QByteArray> value = readGrowing(
            [&](char* buffer, size_t size) { return getRaw(native, attribute, buffer, size, links); });
        // An attribute removed between the listing and this read is left out; the others are still
        // returned.
        if (value)
            result.insert(QString::fromUtf8(attribute.mid(kPrefix.size())), *value);
    }
    return result;
}

} // namespace pm::Xattr
