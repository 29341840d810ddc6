#pragma once
// One Trash folder with its "files" and "info" folders: the user's own in the data folder, or
// a drive's at the drive's top folder, found or made with the checks that keep a folder or link
// of someone else's from being taken for it; and the move of a file into it, the info file made
// first (O_EXCL) so that two programs trashing at once never take one name.
// Owns the folder's path; any thread.

#include <QDateTime>
#include <QString>

namespace pm {

class TrashFolder {
public:
    // "$XDG_DATA_HOME/Trash", made when missing (it may be a link the user made). Throws
    // FileError (Operation::write) for the folder that can't be made.
    static TrashFolder home();
    // The Trash of the drive whose top folder is given: "$top/.Trash/$uid" below a shared
    // ".Trash" that is a folder (not a link) with the sticky bit, else "$top/.Trash-$uid"; each
    // made when missing and used only when it is a folder of the user's own. Throws FileError
    // (Operation::write) with the folder of "$top/.Trash-$uid" that can't be made and why (a drive
    // that is read-only, full or out of file entries).
    static TrashFolder onDrive(const QString& topFolder);

    const QString& path() const { return m_path; }

    // Moves the file in under its own name, or the first free one of "Name 2.m4a", "Name 3.m4a"…
    // (shortened where the info file's name would be too long), never replacing anything; its
    // info file names `file` as it was. Gives the path in "files". Throws FileError
    // (Operation::trash) with the errno of the failure; nothing is left in the Trash then.
    QString put(const QString& file, const QDateTime& deletion) const;

private:
    TrashFolder(QString path, QString topFolder) : m_path(std::move(path)), m_topFolder(std::move(topFolder)) {}

    // The file as its info file names it.
    QByteArray originalPath(const QString& file) const;

    QString m_path;
    QString m_topFolder;  // empty for the home Trash, whose info files name absolute paths
};

} // namespace pm
