/*
 * Builds each kind of update error through a named maker and turns it into a sentence for the
 * user, a list of values and a case name. The makers put at most two strings in m_first and
 * m_second, and what those mean depends on the kind, so the makers, values() and
 * localizedDescription() have to agree on the order. The strings are stored as they come: counts
 * and sizes must arrive already formatted.
 */
#include "Update/UpdateError.h"

#include <QCoreApplication>

namespace pm {

// Not explicit, so that the makers can return a braced list; a value the maker leaves out stays
// empty.
UpdateError::UpdateError(Kind kind, QString first, QString second)
    : m_kind(kind), m_first(std::move(first)), m_second(std::move(second))
{
}

UpdateError UpdateError::feed(QString reason) { return {Kind::feed, std::move(reason)}; }
UpdateError UpdateError::download(QString reason) { return {Kind::download, std::move(reason)}; }
UpdateError UpdateError::untrusted(QString reason) { return {Kind::untrusted, std::move(reason)}; }
// The expected version is stored first, though the sentence names the found one first.
UpdateError UpdateError::wrongVersion(QString expected, QString found)
{
    return {Kind::wrongVersion, std::move(expected), std::move(found)};
}
UpdateError UpdateError::notReplaceable(QString folder) { return {Kind::notReplaceable, std::move(folder)}; }
UpdateError UpdateError::tool(QString name, QString message)
{
    return {Kind::tool, std::move(name), std::move(message)};
}
UpdateError UpdateError::checksumMismatch() { return {Kind::checksumMismatch}; }
UpdateError UpdateError::appNotFound() { return {Kind::appNotFound}; }
UpdateError UpdateError::localBuild() { return {Kind::localBuild}; }
UpdateError UpdateError::diskFull(QString disk, QString needed)
{
    return {Kind::diskFull, std::move(disk), std::move(needed)};
}
// Both are display texts, not numbers; nothing here compares them.
UpdateError UpdateError::tooLarge(QString unpacked, QString limit)
{
    return {Kind::tooLarge, std::move(unpacked), std::move(limit)};
}

UpdateError UpdateError::noRoomForFiles(QString disk, QString entries)
{
    return {Kind::noRoomForFiles, std::move(disk), std::move(entries)};
}
// Carries just the limit: the sentence says “more than” it, without giving the count found.
UpdateError UpdateError::tooManyFiles(QString limit) { return {Kind::tooManyFiles, std::move(limit)}; }

// The status goes in first and, being a number, can't hold a placeholder; the address goes in
// last, so a percent escape in it such as %20 isn't taken for one.
QString UpdateError::serverAnswered(int status, const QString& address)
{
    //: %1 = the HTTP status, %2 = the address asked for
    return QCoreApplication::translate("UpdateError", "the server answered %1 for %2").arg(status).arg(address);
}

QStringList UpdateError::values() const
{
    // The groups follow how many values each maker stores: a two-value kind listed with the single
    // ones would lose its second. wrongVersion(“1.3”, “1.2”) gives {“1.3”, “1.2”}, and
    // localBuild() an empty list.
    switch (m_kind) {
    case Kind::wrongVersion:
    case Kind::tool:
    case Kind::diskFull:
    case Kind::tooLarge:
    case Kind::noRoomForFiles:
        return {m_first, m_second};
    case Kind::feed:
    case Kind::download:
    case Kind::untrusted:
    case Kind::notReplaceable:
    case Kind::tooManyFiles:
        return {m_first};
    case Kind::checksumMismatch:
    case Kind::appNotFound:
    case Kind::localBuild:
        return {};
    }
    // The switch has no default, so a compiler can warn when a new kind isn't listed; getting here
    // would be undefined behaviour.
    Q_UNREACHABLE();
}

QString UpdateError::localizedDescription() const
{
    switch (m_kind) {
    // The sentence brings the colon and the final period, which is why the reason has neither
    // capital nor period: “…couldn't be read: the server answered 404 for” and the address.
    case Kind::feed:
        //: %1 = why, a clause in lowercase
        return QCoreApplication::translate("UpdateError", "The update information couldn't be read: %1.").arg(m_first);
    case Kind::download:
        //: %1 = why, a clause in lowercase
        return QCoreApplication::translate("UpdateError", "The update couldn't be downloaded: %1.").arg(m_first);
    case Kind::untrusted:
        //: %1 = why, a clause in lowercase
        return QCoreApplication::translate("UpdateError", "The downloaded app isn't signed by Parleyminder's "
                                                          "developer, so it wasn't installed: %1.")
            .arg(m_first);
    // The arguments are swapped to fit the sentence: wrongVersion(“1.3”, “1.2”) reads “is version
    // 1.2, not 1.3”.
    case Kind::wrongVersion:
        //: %1 = the version found, %2 = the version expected
        return QCoreApplication::translate("UpdateError",
                                           "The downloaded app is version %1, not %2, so it wasn't installed.")
            .arg(m_second, m_first);
    case Kind::notReplaceable:
        //: %1 = the folder's path
        return QCoreApplication::translate("UpdateError",
                                           "Parleyminder can't replace itself in “%1”. Move Parleyminder to your "
                                           "installation folder, open it from there, then try again.")
            .arg(m_first);
    // Both values go in with one arg() call, which doesn't look for placeholders in what it
    // inserts; with two chained calls a “%2” inside the first value would be replaced by the
    // second.
    case Kind::tool:
        //: %1 = a command-line tool's name (tar), %2 = what it printed
        return QCoreApplication::translate("UpdateError", "%1 failed: %2").arg(m_first, m_second);
    case Kind::checksumMismatch:
        return QCoreApplication::translate("UpdateError", "The downloaded archive isn't the one that was published "
                                                          "(its SHA-256 differs). Try again later.");
    case Kind::appNotFound:
        return QCoreApplication::translate("UpdateError", "The downloaded archive doesn't contain Parleyminder.");
    case Kind::localBuild:
        return QCoreApplication::translate(
            "UpdateError", "This copy of Parleyminder was built on this computer and isn't signed with the developer's "
                           "certificate, so it can't install releases. Install the release from its archive once; "
                           "later updates then install themselves.");
    case Kind::diskFull:
        //: %1 = the folder where the disk is mounted, %2 = a byte count (“512 MB”)
        return QCoreApplication::translate("UpdateError", "There isn't enough free space on the disk at “%1” to unpack "
                                                          "the update: it needs %2. Free some space, then try again.")
            .arg(m_first, m_second);
    case Kind::tooLarge:
        //: %1 and %2 = byte counts (“10.74 GB”, “1.07 GB”)
        return QCoreApplication::translate("UpdateError", "The downloaded archive would unpack to at least %1, more "
                                                          "than the %2 an update of its size may take, so it wasn't "
                                                          "installed.")
            .arg(m_first, m_second);
    // The count here is what the archive needs, while tooManyFiles below gives the limit the
    // archive went past.
    case Kind::noRoomForFiles:
        //: %1 = the folder where the disk is mounted, %2 = a number of files with the locale's grouping (“200,000”)
        return QCoreApplication::translate("UpdateError", "There isn't room for enough files on the disk at “%1” to "
                                                          "unpack the update: it needs room for %2 files. Remove some "
                                                          "files, then try again.")
            .arg(m_first, m_second);
    case Kind::tooManyFiles:
        //: %1 = a number of files with the locale's grouping (“10,000”)
        return QCoreApplication::translate("UpdateError", "The downloaded archive holds more than the %1 files an "
                                                          "update of its size may hold, so it wasn't installed.")
            .arg(m_first);
    }
    // Reached only with a kind outside the enumeration; the sentence is then empty.
    return {};
}

const char* UpdateError::caseName() const
{
    // Each text spells its enumerator, so renaming a kind means changing both.
    switch (m_kind) {
    case Kind::feed: return "feed";
    case Kind::download: return "download";
    case Kind::untrusted: return "untrusted";
    case Kind::wrongVersion: return "wrongVersion";
    case Kind::notReplaceable: return "notReplaceable";
    case Kind::tool: return "tool";
    case Kind::checksumMismatch: return "checksumMismatch";
    case Kind::appNotFound: return "appNotFound";
    case Kind::localBuild: return "localBuild";
    case Kind::diskFull: return "diskFull";
    case Kind::tooLarge: return "tooLarge";
    case Kind::noRoomForFiles: return "noRoomForFiles";
    case Kind::tooManyFiles: return "tooManyFiles";
    }
    Q_UNREACHABLE();
}

} // namespace pm
