/*
 * Turns a failed file operation into a sentence for the user. The constructor takes the errno and,
 * for ENOSPC, asks the drive right away whether it ran out of file entries rather than bytes.
 * Later, localizedDescription picks the sentence for the operation and appends what reason()
 * finds: the text given at construction, else words for a limit of the drive, else the system's
 * own description. A path that isn't a regular file and a drive without Trash have whole sentences
 * of their own, with no reason added.
 */
#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>

namespace pm {

namespace {

// Whether the drive holding the path (or the folder it would be in) has no file entries left:
// asked at once, while the drive is as it was when it refused.
bool isOutOfFileEntries(const QString& path)
{
    struct statvfs drive {};
    QFileInfo at(path);
    // The file may not exist yet when making it is what failed, so the folder it would be in is
    // asked next. When neither answers, ENOSPC is worded as a full drive.
    if (::statvfs(QFile::encodeName(at.absoluteFilePath()).constData(), &drive) != 0
        && ::statvfs(QFile::encodeName(at.absolutePath()).constData(), &drive) != 0)
        return false;
    // A drive that counts no entries at all has no such limit.
    return drive.f_files != 0 && drive.f_favail == 0;
}

// An empty result means the code isn't one of these, and reason() falls back to strerror. The
// texts carry no full stop, since localizedDescription adds it.
QString driveReason(int code, bool noFreeEntries)
{
    switch (code) {
    case EROFS:
        return QCoreApplication::translate("FileError", "The drive is read-only: mount it for writing, or use a "
                                                        "drive you can write to");
    case ENOSPC:
        if (noFreeEntries) {
            return QCoreApplication::translate("FileError", "The drive has no room for more files: delete some "
                                                            "files on it, then try again");
        }
        return QCoreApplication::translate("FileError", "The drive is full: make room on it, then try again");
    case EDQUOT:
        return QCoreApplication::translate("FileError", "Your share of the drive is used up: make room on it, "
                                                        "then try again");
    case EILSEQ:
        return QCoreApplication::translate("FileError", "The drive can't hold that name: choose one without "
                                                        "\\ : * ? \" < > |");
    case ENAMETOOLONG:
        return QCoreApplication::translate("FileError", "The name is too long for the drive: choose a shorter one");
    default:
        return {};
    }
}

} // namespace

// m_noFreeEntries is worked out from m_path, as the parameter has been moved from by then; m_path
// must stay declared before it.
FileError::FileError(Operation operation, QString path, int code, QString reason)
    : m_operation(operation), m_path(std::move(path)), m_code(code), m_reason(std::move(reason)),
      m_noFreeEntries(code == ENOSPC && isOutOfFileEntries(m_path))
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

// Goes by operation and code, so an error built directly with trash and EOPNOTSUPP counts as well.
bool FileError::isNoTrash() const
{
    return m_operation == Operation::trash && m_code == EOPNOTSUPP;
}

QString FileError::reason() const
{
    // Code 0 must not reach strerror, which would describe it as success.
    if (!m_reason.isEmpty() || m_code == 0)
        return m_reason;
    const QString words = driveReason(m_code, m_noFreeEntries);
    return words.isEmpty() ? QString::fromLocal8Bit(std::strerror(m_code)) : words;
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
    // A write to notes.txt that fails with ENAMETOOLONG reads, untranslated: “notes.txt” couldn't
    // be saved. The name is too long for the drive: choose a shorter one.
    sentence = sentence.arg(name);
    return why.isEmpty() ? sentence : sentence + QLatin1Char(' ') + why + QLatin1Char('.');
}

} // namespace pm
