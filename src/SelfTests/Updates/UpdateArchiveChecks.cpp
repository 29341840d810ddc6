/*
 * Packs small synthetic apps with the system's tar and has UpdateInstaller::extractApp unpack
 * them, checking the copied app, the refusals and what is left in the folders. checkArchive uses
 * one archive of two apps for three extractions, then passes its staging and unpack folders on to
 * checkLinkedArchive. There two archives holding symbolic links go through refusal, which compares
 * the folders with what they must hold. Since the unpack folder is shared, something left in it by
 * one extraction also fails the checks after it. A failing tar ends its method with one failed
 * check; an exception from an extraction that should succeed leaves the section.
 */
#include "SelfTests/Updates/UpdateArchiveChecks.h"

#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "Update/ArchiveExtraction.h"
#include "Core/TreeInfo.h"
#include "Update/UpdateInstaller.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace pm {

namespace {

// When nothing can be started at this path, run() gives -1 and the check reads "tar exited with
// -1".
constexpr char kTar[] = "/usr/bin/tar";
// Extractions that must succeed and those that must be refused get the same limits, so a refusal
// below can't be put down to tighter ones.
constexpr ArchiveExtraction::Limits kLimits{UpdateInstaller::kUnpackFloor, UpdateInstaller::kEntriesFloor};

} // namespace

void UpdateArchiveChecks::checkArchive()
{
    SelfTest::SuiteRun::title(QStringLiteral("Release archive"));
    const QString image = path(QStringLiteral("Image"));
    const QString identifier = QString::fromLatin1(kTestIdentifier);
    makeApp(image, QStringLiteral("9.9.9"), QStringLiteral("Parleyminder"));
    // Same version as the first app but another folder name and identifier, so the identifier
    // passed to extractApp decides which of the two is found.
    makeApp(image, QStringLiteral("9.9.9"), QStringLiteral("Renamed"), identifier + QStringLiteral(".renamed"));
    const QString archive = path(QStringLiteral("Test.tar.gz"));
    // With -C the entries are stored relative to the image folder, as "Parleyminder/…" and
    // "Renamed/…", without the path of the run's folder.
    const int made = run(QString::fromLatin1(kTar), {QStringLiteral("-czf"), archive, QStringLiteral("-C"), image,
                                                     QStringLiteral("Parleyminder"), QStringLiteral("Renamed")});
    // The rest of the section needs this archive, so a failure here also skips the linked
    // archives.
    if (made != 0) {
        check(false, QStringLiteral("an archive is made"), QStringLiteral("tar exited with %1").arg(made));
        return;
    }

    const QString staging = path(QStringLiteral("Staging"));
    const QString unpacked = path(QStringLiteral("Unpacked"));
    // Both folders must exist beforehand: namesIn answers {"?"} for a missing one, which would
    // fail the emptiness checks below.
    Files::makeFolder(staging);
    Files::makeFolder(unpacked);

    const QString copy = UpdateInstaller::extractApp(archive, staging, identifier, unpacked, kLimits);
    // The result is tested before it is read, so a copy without readable tree information fails
    // the check instead of dereferencing an empty optional.
    const std::optional<TreeInfo> info = TreeInfo::read(copy);
    check(QFileInfo(copy).fileName() == QLatin1String("Parleyminder") && info && info->version == QLatin1String("9.9.9"),
          QStringLiteral("the app is copied out of the archive"));
    check(hasProgram(copy), QStringLiteral("with its executable still executable"));
    QStringList left = namesIn(unpacked);
    check(left.isEmpty(), QStringLiteral("the archive's unpack folder is removed"), CheckTexts::list(left));

    const QString renamed = UpdateInstaller::extractApp(archive, staging, identifier + QStringLiteral(".renamed"), unpacked,
                                                         kLimits);
    check(QFileInfo(renamed).fileName() == QLatin1String("Renamed"),
          QStringLiteral("an app under another name is found by its bundle identifier"));

    const QString refused = QStringLiteral("an archive without this app is refused");
    // Three outcomes are told apart: a return fails the check, an UpdateError passes only as
    // appNotFound, and another exception fails with its description.
    try {
        UpdateInstaller::extractApp(archive, staging, QStringLiteral("com.northwick.murmurcastle.absent"), unpacked,
                                    kLimits);
        check(false, refused);
    } catch (const UpdateError& error) {
        check(error.kind() == UpdateError::Kind::appNotFound, refused, describe(error));
    } catch (const std::exception& error) {
        check(false, refused, describe(error));
    }
    // The refusal comes from an archive that tar packed properly, so this looks at the clean-up on
    // the error path, where the earlier look followed a success.
    left = namesIn(unpacked);
    check(left.isEmpty(), QStringLiteral("and removed all the same"), CheckTexts::list(left));

    checkLinkedArchive(staging, unpacked);
}

// An archive whose "Applications" is a link out of it, followed by an entry below that link:
// an unpacker that wrote the link would then write through it, outside the archive's folder.
void UpdateArchiveChecks::checkLinkedArchive(const QString& staging, const QString& unpacked)
{
    const QString linked = path(QStringLiteral("Linked"));
    const QString outside = path(QStringLiteral("Outside"));
    const QString planted = path(QStringLiteral("Planted"));
    makeApp(linked, QStringLiteral("9.9.9"), QStringLiteral("Parleyminder"));
    // Stays empty unless something is written through the link, so a single name found here later
    // is proof of an escape.
    Files::makeFolder(outside);
    Files::makeFolder(planted + QStringLiteral("/Applications"));
    TextFiles::writeAtomically(planted + QStringLiteral("/Applications/planted"), QStringLiteral("planted"));
    const QString link = linked + QStringLiteral("/Applications");
    if (::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(link).constData()) != 0)
        throw FileError(FileError::Operation::write, link, errno);
    const QString archive = path(QStringLiteral("Linked.tar.gz"));
    // Tar stores entries in the order given, and the second -C changes folder midway. The archive
    // thus holds the link "Applications", then the app, then a regular file
    // "Applications/planted". With the file ahead of the link, nothing would be written through
    // it.
    const int made = run(QString::fromLatin1(kTar),
                         {QStringLiteral("-czf"), archive, QStringLiteral("-C"), linked, QStringLiteral("Applications"),
                          QStringLiteral("Parleyminder"), QStringLiteral("-C"), planted,
                          QStringLiteral("Applications/planted")});
    if (made != 0) {
        check(false, QStringLiteral("an archive is made"), QStringLiteral("tar exited with %1").arg(made));
        return;
    }

    // refusal looks at the unpack and staging folders only; the link's target has to be listed
    // here.
    const Refusal refused = refusal(archive, staging, unpacked);
    const QStringList written = namesIn(outside);
    check(refused.passed && written.isEmpty(), QStringLiteral("an archive holding a link is refused, and nothing is written outside it"),
          refused.detail + QStringLiteral("; outside: ") + CheckTexts::list(written));

    // A link alone, inside the app and pointing inside it: libarchive would write it.
    const QString alone = path(QStringLiteral("Link alone"));
    const QString app = makeApp(alone, QStringLiteral("9.9.9"), QStringLiteral("Parleyminder"));
    const QString inner = app + QStringLiteral("/current");
    // The target "." is relative to the link's own folder, so "current" leads back to the app's
    // folder and never out of it. A refusal here can't be owed to a target outside.
    if (::symlink(".", QFile::encodeName(inner).constData()) != 0)
        throw FileError(FileError::Operation::write, inner, errno);
    const QString aloneArchive = path(QStringLiteral("Link alone.tar.gz"));
    const int packed = run(QString::fromLatin1(kTar), {QStringLiteral("-czf"), aloneArchive, QStringLiteral("-C"),
                                                       alone, QStringLiteral("Parleyminder")});
    if (packed != 0) {
        check(false, QStringLiteral("an archive is made"), QStringLiteral("tar exited with %1").arg(packed));
        return;
    }
    const Refusal inside = refusal(aloneArchive, staging, unpacked);
    check(inside.passed, QStringLiteral("and one holding a link alone, inside the app"), inside.detail);
}

// Extracts an archive that must be refused: a tool error, with the unpack and staging folders
// as they were.
UpdateArchiveChecks::Refusal UpdateArchiveChecks::refusal(const QString& archive, const QString& staging, const QString& unpacked)
{
    // Staging has been used by earlier extractions, so it is compared with its own earlier listing
    // and not expected to be empty.
    const QStringList staged = namesIn(staging);
    // Left empty by the expected tool error; the other outcomes put their text here, which becomes
    // the detail of the failed check.
    QString refused;
    try {
        UpdateInstaller::extractApp(archive, staging, QString::fromLatin1(kTestIdentifier), unpacked,
                                    kLimits);
        refused = QStringLiteral("unpacked");
    } catch (const UpdateError& error) {
        if (error.kind() != UpdateError::Kind::tool)
            refused = describe(error);
    } catch (const std::exception& error) {
        refused = describe(error);
    }
    const QStringList left = namesIn(unpacked);
    const QStringList stagedAfter = namesIn(staging);
    // Names are compared, not contents, and namesIn sorts them, so equal listings compare equal.
    // The three texts go into one arg() call, which fills the places in a single pass: a "%2"
    // inside an error's text stays as it is.
    return {refused.isEmpty() && left.isEmpty() && stagedAfter == staged,
            QStringLiteral("%1; unpack folder: %2; staging: %3")
                .arg(refused.isEmpty() ? QStringLiteral("refused") : refused, CheckTexts::list(left),
                     CheckTexts::list(stagedAfter))};
}

} // namespace pm
