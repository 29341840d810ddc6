// A downloaded archive's bytes, unpacked as a release is, with the installer's limits for an
// archive of their size: whatever they hold, nothing is written outside the unpack folder,
// what is written is only folders and regular files, and a failure is tar's sentence or a
// refusal of entries too large or too many for the limits or the disk. The folder is emptied
// after each input.

#include "FuzzCheck.h"
#include "Platform/Files.h"
#include "ScratchFolder.h"
#include "Update/ArchiveExtraction.h"
#include "Update/UpdateError.h"
#include "Update/UpdateInstaller.h"

#include <QDirIterator>
#include <QFileInfo>
#include <cstdint>

namespace {

using pm::fuzz::check;

void checkWritten(const QString& folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        check(!entry.isSymLink() && (entry.isDir() || entry.isFile()), "only folders and regular files are written");
        check((entry.permissions() & (QFile::WriteGroup | QFile::WriteOther)) == 0, "nothing is writable by others");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString& scratch = pm::fuzz::scratchFolder();
    const QString archive = scratch + QStringLiteral("/archive.tar.gz");
    const QString folder = scratch + QStringLiteral("/inside/unpack");
    pm::fuzz::writeFile(archive, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    pm::Files::makeFolder(folder);
    try {
        pm::ArchiveExtraction::unpack(archive, folder, pm::UpdateInstaller::unpackLimits({}, qint64(size)));
    } catch (const pm::UpdateError& error) {
        using Kind = pm::UpdateError::Kind;
        const QList<Kind> refusals{Kind::tool, Kind::tooLarge, Kind::tooManyFiles, Kind::diskFull, Kind::noRoomForFiles};
        check(refusals.contains(error.kind()), "a refused archive is tar's failure, too large or too many");
    }
    checkWritten(folder);
    const QStringList around = QDir(scratch + QStringLiteral("/inside"))
                                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    check(around == QStringList{QStringLiteral("unpack")}, "nothing is written beside the unpack folder");
    pm::Files::removeTree(scratch + QStringLiteral("/inside"));
    return 0;
}
