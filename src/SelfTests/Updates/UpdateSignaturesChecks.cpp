/*
 * Signs a release with a key made for the run, then changes one thing at a time to see which
 * refusal each change brings. The statement that gets signed is composed here, so a change to the
 * format in the verifier shows up as a failure. The later checks turn to the installer: the
 * version of an unpacked app, and whether an installed copy can be replaced.
 */
#include "SelfTests/Updates/UpdateSignaturesChecks.h"

#include "Platform/LockedFolder.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Updates/ReleaseSigningKey.h"
#include "Update/AppRelease.h"
#include "Update/ReleaseSignature.h"
#include "Update/UpdateInstaller.h"

#include <optional>

namespace pm {

namespace {

// The statement a release's signature covers, written here as the developer's signing tool
// writes it, not taken from the code under test.
QByteArray releaseStatement(const QString& identifier, const AppRelease& release)
{
    // The signature covers these exact bytes, so the order and the newline after each field
    // matter. For the release below, the lines are the format tag, the identifier, 0.3.0, 412 and
    // the hash.
    return (QStringLiteral("parleyminder-update-v1\n") + identifier + QLatin1Char('\n') + release.version.version
            + QLatin1Char('\n') + release.version.build + QLatin1Char('\n') + release.sha256 + QLatin1Char('\n'))
        .toUtf8();
}

bool isProblem(const std::optional<UpdateError>& problem, UpdateError::Kind kind)
{
    // False when there is no problem at all, as well as for a problem of another kind.
    return problem && problem->kind() == kind;
}

} // namespace

void UpdateSignaturesChecks::checkSignatures()
{
    SelfTest::SuiteRun::title(QStringLiteral("Signatures"));
    const QString unsignedTree
        = makeApp(path(QStringLiteral("Unsigned")), QStringLiteral("9.9.9"), QStringLiteral("Parleyminder"));
    const ReleaseSigningKey key;
    const ReleaseSigningKey otherKey;
    const QString identifier = QString::fromLatin1(kTestIdentifier);

    AppRelease release;
    release.version = {QStringLiteral("0.3.0"), QStringLiteral("412")};
    release.url = feedURL();
    release.sha256 = sha256();
    // Signed last, because the statement reads the version and hash set above. The URL isn't part
    // of it.
    release.signature = key.sign(releaseStatement(identifier, release));
    // The returned closure refers to its arguments and doesn't copy them. It has to run within the
    // statement that makes it, as a key returned by value is gone after that.
    const auto verify = [&](const AppRelease& checked, const QString& publicKey) {
        return [&checked, &publicKey, &identifier] {
            ReleaseSignature::verify(checked, checked.sha256, identifier, publicKey);
        };
    };

    const QString noKey;
    checkRefused(UpdateError::Kind::localBuild, QStringLiteral("a local build has no key to check releases with"),
                 verify(release, noKey));
    check(isProblem(UpdateInstaller::installationProblem(unsignedTree, noKey), UpdateError::Kind::localBuild),
          QStringLiteral("an unsigned copy can't install releases"));

    checkAccepted(QStringLiteral("a release signed with the key is accepted"), verify(release, key.publicKey()));
    AppRelease unsignedRelease = release;
    // Given the full signature length, so that a wrong size can't be the reason for the refusal.
    unsignedRelease.signature = QByteArray(AppRelease::kSignatureSize, '\0');
    checkRefused(UpdateError::Kind::untrusted, QStringLiteral("an unsigned release isn't"),
                 verify(unsignedRelease, key.publicKey()));
    AppRelease foreign = release;
    // The statement is the same as for the good release; the key alone differs.
    foreign.signature = otherKey.sign(releaseStatement(identifier, release));
    checkRefused(UpdateError::Kind::untrusted, QStringLiteral("a release signed with another key is refused"),
                 verify(foreign, key.publicKey()));
    AppRelease otherBuild = release;
    // Keeps the signature made for build 412, while the statement for this release now says 413.
    otherBuild.version.build = QStringLiteral("413");
    checkRefused(UpdateError::Kind::untrusted,
                 QStringLiteral("the signature names the build: another build is refused"),
                 verify(otherBuild, key.publicKey()));

    // The tree was made as 9.9.9, so it can't match the version asked for.
    checkRefused(UpdateError::Kind::wrongVersion, QStringLiteral("an app that isn't the version announced is refused"),
                 [&] { UpdateInstaller::checkVersion(unsignedTree, QStringLiteral("0.0.0-not-this")); });

    // The app is made before its folder is locked, since it couldn't be written there afterwards.
    const QString lockedTree
        = makeApp(path(QStringLiteral("Locked")), QStringLiteral("0.2.0"), QStringLiteral("Parleyminder"));
    const LockedFolder locked(path(QStringLiteral("Locked")));
    // A skip counts neither as a pass nor as a failure. It leaves the method, so checks that don't
    // need the lock belong above it.
    if (!locked.locked()) {
        SelfTest::print(QStringLiteral("  skip  this system can't lock a folder against writes"));
        return;
    }
    // A real key is passed, so that the missing key reported as a local build earlier can't be the
    // answer here.
    check(isProblem(UpdateInstaller::installationProblem(lockedTree, key.publicKey()),
                    UpdateError::Kind::notReplaceable),
          QStringLiteral("an app in a folder that can't be written to can't be replaced"));
}

} // namespace pm
