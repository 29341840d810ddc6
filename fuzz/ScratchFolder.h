#pragma once
// The private folder a fuzz target writes its files in, made once per process below the
// temporary folder and removed at exit, and the plain reading and writing of files there.
// Any thread after the first call.

#include "FuzzCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace pm::fuzz {

inline const QString& scratchFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/parleyminder-fuzz-XXXXXX"));
    static const QString path = folder.path();
    return path;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
          "a scratch file is written");
}

// Empty when the file can't be read.
inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace pm::fuzz
