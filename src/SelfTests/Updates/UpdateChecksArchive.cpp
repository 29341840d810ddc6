/*
 * Checks how UpdateInstaller::extractApp treats a good release archive, one without the wanted app
 * and one that holds a symbolic link. checkArchive packs two apps with tar, extracts each by its
 * identifier, then asks for an identifier neither has. Its staging and unpack folders go on to
 * checkLinkedArchive, which builds the archive with the link and looks at three folders after the
 * attempt. The unpack folder has to be empty after each extraction, so leftovers of one also show
 * up in the checks of the next.
 */
#include "SelfTests/Updates/UpdateChecks.h"

#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "Update/TreeInfo.h"
#include "Update/UpdateInstaller.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace pm {

namespace {

constexpr char kTar[] = "/usr/bin/tar";

} // namespace

void UpdateChecks::checkArchive()
{
    section(QStringLiteral("Release archive"));
    const QString image = path(QStringLiteral("Image"));
    const QString identifier = QString::fromLatin1(kTestIdentifier);
    makeApp(image, QStringLiteral("9.9.9"), QStringLiteral("Parleyminder"));
    // Differs from the first app in folder name and identifier but not in version, so a wrong pick
    // shows in the name of the copied folder.
    makeApp(image, QStringLiteral("9.9.9"), QStringLiteral("Renamed"), identifier + QStringLiteral(".renamed"));
    const QString archive = path(QStringLiteral("Test.tar.gz"));
    // The archive is written beside the image folder, not in it, and -C keeps its entries
    // relative: "Parleyminder/…", "Renamed/…".
    const int made = run(QString::fromLatin1(kTar), {QStringLiteral("-czf"), archive, QStringLiteral("-C"), image,
                                                     QStringLiteral("Parleyminder"), QStringLiteral("Renamed")});
    // Nothing after this can be checked without the archive, so one failed check with tar's status
    // stands for the whole section.
    if (made != 0) {
        check(false, QStringLiteral("an archive is made"), QStringLiteral("tar exited with %1").arg(made));
        return;
    }

    const QString staging = path(QStringLiteral("Staging"));
    const QString unpacked = path(QStringLiteral("Unpacked"));
    Files::makeFolder(staging);
    Files::makeFolder(unpacked);

    // Not wrapped in a try: an error here leaves the method and is reported by whoever runs the
    // section, since the checks below need the copy.
    const QString copy = UpdateInstaller::extractApp(archive, staging, identifier, unpacked, UpdateInstaller::kUnpackFloor);
    const std::optional<TreeInfo> info = TreeInfo::read(copy);
    // The name shows which of the two apps was taken; the version shows that its information file
    // came along and can be read.
    check(QFileInfo(copy).fileName() == QLatin1String("Parleyminder") && info && info->version == QLatin1String("9.9.9"),
          QStringLiteral("the app is copied out of the archive"));
    // The mode has to survive both packing and copying; the bytes alone would not make the program
    // start.
    check(hasProgram(copy), QStringLiteral("with its executable still executable"));
    QStringList left = namesIn(unpacked);
    check(left.isEmpty(), QStringLiteral("the archive's unpack folder is removed"), CheckTexts::list(left));

    const QString renamed = UpdateInstaller::extractApp(archive, staging, identifier + QStringLiteral(".renamed"), unpacked,
                                                         UpdateInstaller::kUnpackFloor);
    check(QFileInfo(renamed).fileName() == QLatin1String("Renamed"),
          QStringLiteral("an app under another name is found by its bundle identifier"));

    const QString refused = QStringLiteral("an archive without this app is refused");
    // Both apps are in the archive but neither has this identifier, so the search itself must
    // fail, and with appNotFound. Another error fails the check and is described in it.
    try {
        UpdateInstaller::extractApp(archive, staging, QStringLiteral("com.northwick.murmurcastle.absent"), unpacked,
                                    UpdateInstaller::kUnpackFloor);
        check(false, refused);
    } catch (const UpdateError& error) {
        check(error.kind() == UpdateError::Kind::appNotFound, refused, describe(error));
    } catch (const std::exception& error) {
        check(false, refused, describe(error));
    }
    // Listed again because the earlier listing was taken before this extraction.
    left = namesIn(unpacked);
    check(left.isEmpty(), QStringLiteral("and removed all the same"), CheckTexts::list(left));

    checkLinkedArchive(staging, unpacked);
}

// An archive whose "Applications" is a link out of it, followed by an entry below that link:
// an unpacker that wrote the link would then write through it, outside the archive's folder.
void UpdateChecks::checkLinkedArchive(const QString& staging, const QString& unpacked)
{
    const QString linked = path(QStringLiteral("Linked"));
    const QString outside = path(QStringLiteral("Outside"));
    const QString planted = path(QStringLiteral("Planted"));
    makeApp(linked, QStringLiteral("9.9.9"), QStringLiteral("Parleyminder"));
    // Made empty, so that a name found in it after the extraction can only have come through the
    // link.
    Files::makeFolder(outside);
    Files::makeFolder(planted + QStringLiteral("/Applications"));
    TextFiles::writeAtomically(planted + QStringLiteral("/Applications/planted"), QStringLiteral("planted"));
    const QString link = linked + QStringLiteral("/Applications");
    // The link has to be in place before tar runs, which stores it as a link and doesn't follow
    // it. Failing to make it is an error of the fixture, so it is thrown and not counted as a
    // refusal.
    if (::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(link).constData()) != 0)
        throw FileError(FileError::Operation::write, link, errno);
    const QString archive = path(QStringLiteral("Linked.tar.gz"));
    // The order of the arguments is the order of the entries: first the link "Applications", then
    // the app, then, from the other folder, the file "Applications/planted". An unpacker that
    // follows links would put "planted" into the outside folder.
    const int made = run(QString::fromLatin1(kTar),
                         {QStringLiteral("-czf"), archive, QStringLiteral("-C"), linked, QStringLiteral("Applications"),
                          QStringLiteral("Parleyminder"), QStringLiteral("-C"), planted,
                          QStringLiteral("Applications/planted")});
    if (made != 0) {
        check(false, QStringLiteral("an archive is made"), QStringLiteral("tar exited with %1").arg(made));
        return;
    }

    // Taken before the attempt, because staging has already served the earlier extractions and may
    // not be empty.
    const QStringList staged = namesIn(staging);
    const QString tested = QStringLiteral("an archive holding a link is refused, and nothing is written outside it");
    // Empty stands for the expected refusal, an UpdateError of kind tool. A return sets
    // "unpacked", and other errors set their description.
    QString refusal;
    try {
        UpdateInstaller::extractApp(archive, staging, QString::fromLatin1(kTestIdentifier), unpacked,
                                    UpdateInstaller::kUnpackFloor);
        refusal = QStringLiteral("unpacked");
    } catch (const UpdateError& error) {
        if (error.kind() != UpdateError::Kind::tool)
            refusal = describe(error);
    } catch (const std::exception& error) {
        refusal = describe(error);
    }
    const QStringList written = namesIn(outside);
    const QStringList left = namesIn(unpacked);
    const QStringList stagedAfter = namesIn(staging);
    // Four conditions share one check, so the detail names the outcome and the three listings to
    // show which one broke. For an archive that was wrongly accepted it begins with "unpacked;
    // outside: ".
    check(refusal.isEmpty() && written.isEmpty() && left.isEmpty() && stagedAfter == staged, tested,
          QStringLiteral("%1; outside: %2; unpack folder: %3; staging: %4")
              .arg(refusal.isEmpty() ? QStringLiteral("refused") : refusal, CheckTexts::list(written),
                   CheckTexts::list(left), CheckTexts::list(stagedAfter)));
}

} // namespace pm
