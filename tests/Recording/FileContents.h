#pragma once
// A file's bytes as this folder's checks read them back. Header-only; any thread.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace pm::test {

// Empty when the file can't be opened.
inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace pm::test
