#include "SelfTests/Analysis/SuiteTrash.h"

#include "Foundation/UUIDText.h"
#include "Platform/Files.h"

#include <QFileInfo>
#include <QUuid>

namespace pm::SuiteTrash {

QString folder(const QString& suiteFolder)
{
    return suiteFolder + QStringLiteral("/Trash");
}

RecordingAnalysis::DiscardFunction discard(const QString& suiteFolder)
{
    return [trash = folder(suiteFolder)](const QString& path) {
        Files::makeFolder(trash);
        // A name of its own: several answers of one name may be discarded.
        Files::move(path, trash + QLatin1Char('/') + UUIDText::text(QUuid::createUuid()) + QLatin1Char(' ')
                              + QFileInfo(path).fileName());
    };
}

void deleteOutright(const QString& path)
{
    Files::removeFile(path);
}

} // namespace pm::SuiteTrash
