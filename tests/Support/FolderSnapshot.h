#pragma once
// Every file below a folder with its bytes, to tell that nothing in it changed or went.
// Header-only; the test's thread.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QString>

namespace pm::test {

inline QHash<QString, QByteArray> snapshot(const QString& folder)
{
    QHash<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        files.insert(it.filePath(), file.readAll());
    }
    return files;
}

} // namespace pm::test
