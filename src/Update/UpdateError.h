#pragma once
// The failures of the update road, from reading the feed to putting the new copy in place,
// each a whole sentence for the user. A plain error; thrown and caught on any thread.

#include "Foundation/AppErrorWithCases.h"

#include <QString>
#include <QStringList>

namespace pm {

class UpdateError : public AppErrorWithCases {
public:
    enum class Kind {
        feed, download, untrusted, wrongVersion, notReplaceable, tool, checksumMismatch, appNotFound, localBuild,
        diskFull, tooLarge, noRoomForFiles, tooManyFiles
    };

    // Each reason is a clause in lower case, without a final period.
    static UpdateError feed(QString reason);
    static UpdateError download(QString reason);
    static UpdateError untrusted(QString reason);
    static UpdateError wrongVersion(QString expected, QString found);
    static UpdateError notReplaceable(QString folder);
    static UpdateError tool(QString name, QString message);
    static UpdateError checksumMismatch();
    static UpdateError appNotFound();
    static UpdateError localBuild();
    // The disk (its mount point) lacks the room the archive's entries need (a byte count).
    static UpdateError diskFull(QString disk, QString needed);
    // The archive's entries add up to at least `unpacked`, past the limit for an archive of its
    // size (byte counts).
    static UpdateError tooLarge(QString unpacked, QString limit);
    // The disk (its mount point) has the bytes but lacks the file entries the archive's entries
    // need (a count).
    static UpdateError noRoomForFiles(QString disk, QString entries);
    // The archive holds more entries than the limit for an archive of its size (a count).
    static UpdateError tooManyFiles(QString limit);

    // "the server answered 404 for https://…", the reason a feed or a download gives for a status.
    static QString serverAnswered(int status, const QString& address);

    Kind kind() const { return m_kind; }
    // What the case carries, in the order its maker takes it: none for a case without values.
    QStringList values() const;
    QString localizedDescription() const override;
    bool operator==(const UpdateError& other) const
    {
        return m_kind == other.m_kind && m_first == other.m_first && m_second == other.m_second;
    }

private:
    UpdateError(Kind kind, QString first = {}, QString second = {});
    const char* caseName() const override;

    Kind m_kind;
    QString m_first;
    QString m_second;
};

} // namespace pm
