/*
 * Runs the sections of the update self-check in a fixed order and holds the helpers they share for
 * expected errors, fixture apps, child tools and folder listings. runUpdateChecks makes one suite,
 * runs it and turns its counts into the exit status. run() builds each section from the suite
 * itself, so the checks add up in one run and the fixtures land in one folder. An exception that
 * leaves a section skips the sections after it and becomes a single failed check, worded by
 * describe.
 */
#include "SelfTests/Updates/UpdateChecks.h"

#include "Foundation/AppError.h"
#include "Foundation/JSONWriter.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/Processes.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "SelfTests/Updates/UpdateArchiveChecks.h"
#include "SelfTests/Updates/UpdateDigestsChecks.h"
#include "SelfTests/Updates/UpdateFeedChecks.h"
#include "SelfTests/Updates/UpdateFetchingChecks.h"
#include "SelfTests/Updates/UpdateInstallingChecks.h"
#include "SelfTests/Updates/UpdateOffersChecks.h"
#include "SelfTests/Updates/UpdateRelaunchingChecks.h"
#include "SelfTests/Updates/UpdateSignaturesChecks.h"
#include "SelfTests/Updates/UpdateVersionsChecks.h"
#include "Core/TreeInfo.h"
#include "Update/UpdateInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <cerrno>
#include <sys/stat.h>

namespace pm {

namespace {

const QString kNoUnexpectedError = QStringLiteral("no unexpected error");
// Far beyond what packing a few small files takes on a loaded machine; a hung tool still ends.
constexpr double kToolTimeout = 120;

} // namespace

int UpdateChecks::runUpdateChecks(const QStringList&)
{
    UpdateChecks checks;
    checks.run();
    return checks.suiteRun().finish({QStringLiteral("Update checks: {passed} passed, {failed} failed")});
}

// The digest is "ab" 32 times: 64 lowercase hexadecimal digits, the length of a SHA-256. It has
// letters in it, so a change of case can be tested with it.
UpdateChecks::UpdateChecks()
    : m_root(QStringLiteral("updates"))
    // Reserved names that never resolve: only the fake transport ever sees the address.
    , m_feedURL(QStringLiteral("https://updates.example.test/parleyminder/latest.json"))
    , m_sha256(QStringLiteral("ab").repeated(32))
{
}

void UpdateChecks::run()
{
    // An exception_ptr can be looked into only by rethrowing it. Something thrown that isn't a
    // std::exception has no text to show and gives an empty string.
    const auto escaped = [](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& thrown) {
            return describe(thrown);
        } catch (...) {
            return QString();
        }
    };
    // guarded encloses runWithin, so an error passes through the folder's own handling before it
    // is turned into the failed check.
    suiteRun().guarded(kNoUnexpectedError, [this] {
        m_root.runWithin([this] {
            // Each section is a temporary made from this suite and gone at the end of its
            // statement; what a later section needs can't be kept in its members.
            UpdateVersionsChecks(*this).checkVersions();
            UpdateFeedChecks(*this).checkFeed();
            UpdateOffersChecks(*this).checkOffers();
            // The sections from here on may throw.
            UpdateFetchingChecks(*this).checkFetching();
            UpdateDigestsChecks(*this).checkDigests();
            UpdateSignaturesChecks(*this).checkSignatures();
            UpdateArchiveChecks(*this).checkArchive();
            UpdateInstallingChecks(*this).checkInstalling();
            UpdateRelaunchingChecks(*this).checkRelaunching();
        });
    }, escaped);
}

QString UpdateChecks::describe(const std::exception& error)
{
    // Tried before AppError so that the values themselves are shown and not a localized sentence.
    // Without values the parentheses are left out too.
    if (const auto* update = dynamic_cast<const UpdateError*>(&error)) {
        QStringList values;
        for (const QString& value : update->values())
            values.append(CheckTexts::quoted(value));
        QString text = update->typeAndCase();
        if (!values.isEmpty())
            text += QLatin1Char('(') + values.join(QLatin1String(", ")) + QLatin1Char(')');
        return text;
    }
    if (const auto* appError = dynamic_cast<const AppError*>(&error))
        return appError->typeAndCase() + QLatin1Char('(') + CheckTexts::quoted(appError->localizedDescription())
             + QLatin1Char(')');
    return QString::fromUtf8(error.what());
}

void UpdateChecks::explain(const std::exception& error)
{
    SelfTest::print(QStringLiteral("        (") + AppError::description(error) + QLatin1Char(')'));
}

// Each path that ends here counts exactly one check, so the totals don't depend on how the
// operation fails. Something thrown that isn't a std::exception goes on to the caller.
void UpdateChecks::checkRefused(UpdateError::Kind kind, const QString& tested, const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const UpdateError& error) {
        if (error.kind() != kind)
            explain(error);
        check(error.kind() == kind, tested);
        return;
    } catch (const std::exception& error) {
        explain(error);
        check(false, tested);
        return;
    }
    // Reached only when the operation returned without an error, which is a failure here.
    check(false, tested);
}

void UpdateChecks::checkAccepted(const QString& tested, const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const std::exception& error) {
        explain(error);
        check(false, tested);
        return;
    }
    // Stands outside the try block, so an exception from check itself isn't taken for a failure of
    // the operation.
    check(true, tested);
}

QString UpdateChecks::makeApp(const QString& in, const QString& version, const QString& name,
                              const QString& identifier) const
{
    // The parent folder needn't be made first by the callers here: they name a fresh folder and
    // makeFolder is given the full path down to bin.
    const QString tree = in + QLatin1Char('/') + name;
    Files::makeFolder(tree + QStringLiteral("/bin"));
    const QJsonObject info{
        {QStringLiteral("identifier"), identifier.isEmpty() ? QString::fromLatin1(kTestIdentifier) : identifier},
        {QStringLiteral("version"), version},
        {QStringLiteral("build"), QStringLiteral("1")},
    };
    // The file names come from TreeInfo and UpdateInstaller, so the fixture follows when those
    // constants change.
    TextFiles::writeBytesAtomically(tree + QLatin1Char('/') + QLatin1String(TreeInfo::kFileName),
                                    JSONWriter::write(info));
    const QString executable = tree + QLatin1Char('/') + QLatin1String(UpdateInstaller::kExecutable);
    TextFiles::writeAtomically(executable, QStringLiteral("#!/bin/sh\n"));
    // The mode can be set only once the file exists, and hasProgram depends on it.
    makeExecutable(executable);
    return tree;
}

void UpdateChecks::makeExecutable(const QString& file)
{
    // Unlike the mode given when a file is created, chmod's isn't narrowed by the process's umask,
    // so the result is 0755 wherever the checks run.
    if (::chmod(QFile::encodeName(file).constData(), 0755) != 0)
        throw FileError(FileError::Operation::write, file, errno);
}

QString UpdateChecks::path(const QString& name) const
{
    return m_root.pathTo(name);
}

bool UpdateChecks::hasProgram(const QString& tree)
{
    const QFileInfo info(tree + QLatin1Char('/') + QLatin1String(UpdateInstaller::kExecutable));
    // isFile follows symbolic links, so a link to a program would pass it; links are ruled out
    // separately.
    return info.isFile() && !info.isSymLink() && info.isExecutable();
}

int UpdateChecks::run(const QString& tool, const QStringList& arguments)
{
    try {
        Processes::Launch launch;
        launch.executable = tool;
        launch.arguments = arguments;
        launch.timeout = kToolTimeout;
        return Processes::run(launch).exitCode;
    } catch (const Processes::LaunchFailure&) {
        return -1;
    }
}

QString UpdateChecks::feedSignature()
{
    // 64 bytes make 88 Base64 characters, the last two being "==" since 64 leaves a remainder of 1
    // when divided by 3.
    return QString::fromLatin1(QByteArray(64, '\x5a').toBase64());
}

QStringList UpdateChecks::namesIn(const QString& folder)
{
    const QFileInfo info(folder);
    // The "?" keeps a missing or unreadable folder from passing for an empty one in checks that
    // call isEmpty on the result.
    if (!info.isDir() || !info.isReadable())
        return {QStringLiteral("?")};
    // System makes QDir list dangling links and special files as well, so leftovers of those kinds
    // are seen. Without NoDotAndDotDot an empty folder would still give two names.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace pm
