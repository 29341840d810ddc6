#pragma once
// A failure of the file system shown to the user: what was attempted on which file.
// Owns the path and the system's reason (errno, or a text when there is no errno).
// Thrown by the platform's file operations on any thread, caught on the same one.

#include "Foundation/AppError.h"

#include <QString>

namespace pm {

class FileError : public AppError {
public:
    enum class Operation { move, trash, read, write, list };

    // code: the errno of the failure, or 0 when the system gave none (reason then says why).
    FileError(Operation operation, QString path, int code, QString reason = {});
    // A FIFO, socket, device or folder where a file was to be read.
    static FileError notRegularFile(QString path);
    // A file on a drive that has no Trash the desktop would use (EOPNOTSUPP): it stays where it is.
    static FileError noTrash(QString path);

    Operation operation() const { return m_operation; }
    const QString& path() const { return m_path; }
    int code() const { return m_code; }
    bool isNotRegularFile() const { return m_notRegularFile; }
    bool isNoTrash() const;
    // The system's reason; where a drive can't do something (read-only, full, out of file
    // entries, a name it can't hold), what it lacks and what the user can do, in words.
    QString reason() const;
    QString localizedDescription() const override;

private:
    Operation m_operation;
    QString m_path;
    int m_code;
    QString m_reason;
    bool m_notRegularFile = false;
    bool m_noFreeEntries = false;   // ENOSPC from a drive with room for bytes but not for files
};

} // namespace pm
