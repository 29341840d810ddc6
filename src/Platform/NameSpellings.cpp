#include "Platform/NameSpellings.h"

#include "Platform/DirectoryHandle.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace pm::NameSpellings {

namespace {

bool isThere(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

// Whether the folder lists an entry spelt exactly so; absent when it can't be listed.
std::optional<bool> lists(const QByteArray& folder, const QByteArray& name)
{
    const DirectoryHandle handle(::opendir(folder.constData()));
    if (!handle)
        return std::nullopt;
    while (const dirent* entry = ::readdir(handle.get())) {
        if (name == entry->d_name)
            return true;
    }
    return false;
}

// The name with its ASCII letters in the other case: every drive that folds case folds those.
QByteArray swappedCase(const QByteArray& name)
{
    QByteArray swapped = name;
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return swapped;
}

} // namespace

bool isOtherSpelling(const QString& path, const QString& spelling)
{
    const QFileInfo one(path);
    const QFileInfo other(spelling);
    const auto folded = [](const QString& name) { return name.normalized(QString::NormalizationForm_C).toCaseFolded(); };
    if (one.fileName() == other.fileName() || folded(one.fileName()) != folded(other.fileName())
        || QDir::cleanPath(one.absolutePath()) != QDir::cleanPath(other.absolutePath()))
        return false;
    const QByteArray folder = QFile::encodeName(one.absolutePath());
    if (!isThere(QFile::encodeName(one.absoluteFilePath())) || !isThere(QFile::encodeName(other.absoluteFilePath())))
        return false;
    return lists(folder, QFile::encodeName(other.fileName())) == false;
}

bool foldsCase(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    QByteArray probe;
    {
        const DirectoryHandle handle(::opendir(native.constData()));
        if (!handle)
            return false;
        while (const dirent* entry = ::readdir(handle.get())) {
            const QByteArray name(entry->d_name);
            if (swappedCase(name) != name) {
                probe = name;
                break;
            }
        }
    }
    if (probe.isEmpty())
        return false;
    const QByteArray swapped = swappedCase(probe);
    return isThere(native + '/' + swapped) && lists(native, swapped) == false;
}

} // namespace pm::NameSpellings
