#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace pm {

FileError::FileError(Operation operation, QString path, int code, QString reason)
    : m_operation(operation), m_path(std::move(path)), m_code(code), m_reason(std::move(reason))
{
}

FileError FileError::notRegularFile(QString path)
{
    FileError error(Operation::read, std::move(path), 0);
    error.m_notRegularFile = true;
    return error;
}

FileError FileError::noTrash(QString path)
{
    return FileError(Operation::trash, std::move(path), EOPNOTSUPP);
}

bool FileError::isNoTrash() const
{
    return m_operation == Operation::trash && m_code == EOPNOTSUPP;
}

QString FileError::reason() const
{
    if (!m_reason.isEmpty() || m_code == 0)
        return m_reason;
    return QString::fromLocal8Bit(std::strerror(m_code));
}

QString FileError::localizedDescription() const
{
    const QString name = QFileInfo(m_path).fileName();
    if (m_notRegularFile)
        return QCoreApplication::translate("FileError", "“%1” isn't a regular file.").arg(name);
    if (isNoTrash())
        return QCoreApplication::translate("FileError", "“%1” can't be moved to the Trash on this drive.").arg(name);
    QString sentence;
    switch (m_operation) {
    case Operation::move:
        sentence = QCoreApplication::translate("FileError", "“%1” couldn't be moved.");
        break;
    case Operation::trash:
        sentence = QCoreApplication::translate("FileError", "“%1” couldn't be moved to the Trash.");
        break;
    case Operation::read:
        sentence = QCoreApplication::translate("FileError", "“%1” couldn't be read.");
        break;
    case Operation::write:
        sentence = QCoreApplication::translate("FileError", "“%1” couldn't be saved.");
        break;
    case Operation::list:
        sentence = QCoreApplication::translate("FileError", "The folder “%1” couldn't be listed.");
        break;
    }
    const QString why = reason();
    sentence = sentence.arg(name);
    return why.isEmpty() ? sentence : sentence + QLatin1Char(' ') + why + QLatin1Char('.');
}

} // namespace pm
