#include "Platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>

namespace pm::ProgramFiles {

QString launcher()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../parleyminder"));
}

} // namespace pm::ProgramFiles
