#pragma once
// The private folder a fuzz target writes its files in: made once per process below the
// temporary folder and removed at exit. Any thread after the first call.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace pm::fuzz {

inline const QString& scratchFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/parleyminder-fuzz-XXXXXX"));
    static const QString path = folder.path();
    return path;
}

} // namespace pm::fuzz
