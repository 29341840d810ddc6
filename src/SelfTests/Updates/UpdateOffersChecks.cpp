/*
 * Compares what an update check concludes with results built by hand, for one running version
 * (0.2.0, build 100) on one system (2.36.1). Whole results are compared, so both the kind and the
 * release carried along have to match. The last check asks the release itself which systems it
 * runs on.
 */
#include "SelfTests/Updates/UpdateOffersChecks.h"

#include "Update/UpdateCheckResult.h"

namespace pm {

void UpdateOffersChecks::checkOffers()
{
    SelfTest::SuiteRun::title(QStringLiteral("What a check offers"));
    const AppVersion current{QStringLiteral("0.2.0"), QStringLiteral("100")};
    const QString system = QStringLiteral("2.36.1");
    // A minimum of nullopt makes a release that names no system at all.
    const auto release = [this](const char* version, const char* build, std::optional<QString> minimum) {
        AppRelease made;
        made.version = {QString::fromLatin1(version), QString::fromLatin1(build)};
        made.url = feedURL();
        made.sha256 = sha256();
        made.minimumSystemVersion = std::move(minimum);
        return made;
    };
    const auto offering = [](UpdateCheckResult::Kind kind, const AppRelease& offered) {
        UpdateCheckResult result;
        result.kind = kind;
        result.release = offered;
        return result;
    };
    const QString floor = QStringLiteral("2.31");

    const AppRelease newer = release("0.3.0", "120", floor);
    check(UpdateCheckResult(newer, current, system) == offering(UpdateCheckResult::Kind::available, newer),
          QStringLiteral("a newer version is offered"));
    // A default-made result stands for nothing to offer.
    check(UpdateCheckResult(release("0.2.0", "100", floor), current, system) == UpdateCheckResult(),
          QStringLiteral("the same version isn't"));
    // The version decides before the build: 0.1.9 is below 0.2.0, though build 140 is above 100.
    check(UpdateCheckResult(release("0.1.9", "140", floor), current, system) == UpdateCheckResult(),
          QStringLiteral("an older version isn't, even with a larger build number"));
    // 2.40 is above the running 2.36.1, as 40 is above 36.
    const AppRelease later = release("0.3.0", "120", QStringLiteral("2.40"));
    check(UpdateCheckResult(later, current, system) == offering(UpdateCheckResult::Kind::needsNewerSystem, later),
          QStringLiteral("a version for a later Linux is reported, not offered"));

    const AppRelease floored = release("0.3.0", "1", floor);
    const AppRelease anywhere = release("0.3.0", "1", std::nullopt);
    check(floored.runs(QStringLiteral("2.31.0")) && !floored.runs(QStringLiteral("2.30.1")) && anywhere.runs(system),
          QStringLiteral("Linux 2.31 runs a release for 2.31, 2.30.1 doesn't, and no minimum runs anywhere"));
}

} // namespace pm
