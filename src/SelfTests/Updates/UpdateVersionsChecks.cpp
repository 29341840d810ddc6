/*
 * Pins down the order of versions that the updater's decisions rest on: the dotted numbers first,
 * then the build.
 */
#include "SelfTests/Updates/UpdateVersionsChecks.h"

#include "Core/AppVersion.h"

namespace pm {

void UpdateVersionsChecks::checkVersions()
{
    SelfTest::SuiteRun::title(QStringLiteral("Versions"));
    const auto version = [](const char* text, const char* build) {
        return AppVersion{QString::fromLatin1(text), QString::fromLatin1(build)};
    };
    // Parts compare as numbers: 10 is above 9, though as text "0.10.0" would sort before "0.9.2".
    check(version("0.9.2", "90") < version("0.10.0", "1"), QStringLiteral("0.10.0 comes after 0.9.2, whatever the builds"));
    check(version("1.0", "1") == version("1.0.0", "1"), QStringLiteral("1.0 is 1.0.0"));
    // Asked both ways round, so an ordering that says yes to everything fails. Build 9 against 1
    // doesn't tip it.
    check(version("1.0", "9") < version("1.0.1", "1") && !(version("1.0.1", "1") < version("1.0", "9")),
          QStringLiteral("1.0.1 comes after 1.0, the missing number counting as 0"));
    check(version("0.2.0", "118") < version("0.2.0", "120"), QStringLiteral("the build number breaks ties"));
    check(!(version("0.2.0", "7") < version("0.2.0", "7")), QStringLiteral("the same version isn't newer"));
    check(version("0.2.0", "") < version("0.2.1", ""), QStringLiteral("no build number counts as 0"));
    check(version("0.3.0", "412").description() == QLatin1String("0.3.0 (412)"), QStringLiteral("described with its build"));
}

} // namespace pm
