#include "Platform/TrashInfo.h"

namespace pm::TrashInfo {

QByteArray text(const QByteArray& originalPath, const QDateTime& deletion)
{
    // Readers take the date as local time, without a zone.
    const QByteArray date = deletion.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
    return QByteArrayLiteral("[Trash Info]\nPath=") + originalPath.toPercentEncoding("/")
        + QByteArrayLiteral("\nDeletionDate=") + date + '\n';
}

} // namespace pm::TrashInfo
