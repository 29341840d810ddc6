#pragma once
// Each name in a folder with the file it stands for (its inode) and that file's extended
// attributes: what a write through one of several names of a file, a rewrite that parts them
// or a rename changes. Header-only; the test's thread.

#include "Platform/Xattr.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <sys/stat.h>

namespace pm::test {

// One line a name, in the order of the names: "name #inode attribute=value, …".
inline QStringList namesAndFiles(const QString& folder)
{
    QStringList lines;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        QStringList attributes;
        const QMap<QString, QByteArray> all = Xattr::all(path);
        for (auto attribute = all.cbegin(); attribute != all.cend(); ++attribute)
            attributes.append(attribute.key() + QLatin1Char('=') + QString::fromUtf8(attribute.value()));
        lines.append(name + QStringLiteral(" #") + QString::number(info.st_ino) + QLatin1Char(' ')
                     + attributes.join(QStringLiteral(", ")));
    }
    return lines;
}

} // namespace pm::test
