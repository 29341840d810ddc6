/*
 * Moves each file it is given into one folder under the number of the call, counting the call
 * before it can fail, so a refused call uses up its number too.
 */
#include "SelfTests/MainWindow/CountingTrash.h"

#include "Platform/FileError.h"
#include "Platform/Files.h"

#include <QFileInfo>
#include <cerrno>

namespace pm {

QString CountingTrash::operator()(const QString& path)
{
    ++m_calls;
    if (m_failing == m_calls)
        throw FileError(FileError::Operation::trash, path, EACCES);
    const QString target = m_folder + u'/' + QString::number(m_calls) + u' ' + QFileInfo(path).fileName();
    Files::move(path, target);
    return target;
}

} // namespace pm
