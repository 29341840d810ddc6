/*
 * Installs a staged 0.3.0 tree over an installed 0.2.0 one and reads the result back from disk.
 * The staged tree is put together by hand, with no download or signature check in this section.
 */
#include "SelfTests/Updates/UpdateInstallingChecks.h"

#include "Platform/Files.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "Core/TreeInfo.h"
#include "Update/UpdateInstaller.h"
#include "Update/UpdateWorkFolder.h"

namespace pm {

void UpdateInstallingChecks::checkInstalling()
{
    SelfTest::SuiteRun::title(QStringLiteral("Installing"));
    const QString applications = path(QStringLiteral("Applications"));
    const QString installed = makeApp(applications, QStringLiteral("0.2.0"), QStringLiteral("Parleyminder"));
    // Where prepare leaves a verified tree: its work folder beside the installed one.
    const std::shared_ptr<const UpdateWorkFolder> hold = UpdateWorkFolder::make(installed);
    const QString work = hold->path();
    AppRelease release;
    release.version = {QStringLiteral("0.3.0"), QStringLiteral("2")};
    release.url = feedURL();
    release.sha256 = sha256();
    // The staged update shares ownership of the work folder with the local pointer.
    const UpdateInstaller::Staged staged{release, makeApp(work, QStringLiteral("0.3.0"), QStringLiteral("Parleyminder")),
                                         work, hold};

    UpdateInstaller::install(staged, installed);
    const std::optional<TreeInfo> info = TreeInfo::read(installed);
    check(info && info->version == QLatin1String("0.3.0"), QStringLiteral("the new version takes the app's place"));
    check(hasProgram(installed), QStringLiteral("with its executable"));
    // Both owners of the work folder are still in scope here, so its removal can't be put down to
    // the last owner going away.
    check(!Files::exists(work), QStringLiteral("the staging folder is removed"));
    QStringList names = namesIn(applications);
    // A lone "?" is turned into an empty list, which still fails the check below.
    if (names == QStringList{QStringLiteral("?")})
        names.clear();
    check(names == QStringList{QStringLiteral("Parleyminder")}, QStringLiteral("nothing else is left next to the app"),
          CheckTexts::list(names));
}

} // namespace pm
