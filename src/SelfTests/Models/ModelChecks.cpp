#include "SelfTests/Models/ModelChecks.h"

#include "Foundation/SelfTestLines.h"
#include "Foundation/SelfTestOutput.h"
#include "SelfTests/Models/ThrowAwayDefaults.h"

namespace pm {

void ModelChecks::run()
{
    section(QStringLiteral("Routes and model names"), [this] { checkRoutes(); });
    section(QStringLiteral("Model choices, efforts and OpenRouter's region, saved"), [this] { checkSaving(); });
    section(QStringLiteral("Settings from the version before model choices"), [this] { checkMigration(); });
    section(QStringLiteral("Credentials"), [this] { checkCredentials(); });
    section(QStringLiteral("Engine factory: ready, or what's missing"), [this] { checkFactory(); });
    // Nothing in this group throws: its title is printed as a section's, without the section.
    SelfTest::print(QStringLiteral("\nBrowse All Models…: Speakers only"));
    checkSpeakersFilter();
    section(QStringLiteral("The person at the microphone, in Settings"), [this] { checkOwnVoice(); });
}

void ModelChecks::section(const QString& title, const std::function<void()>& body)
{
    if (!SelfTest::runSection(title, body))
        ++m_failed;
}

void ModelChecks::check(bool condition, const QString& label, const QString& detail)
{
    ++(condition ? m_passed : m_failed);
    SelfTest::printCheck(condition, label, [&detail] { return detail; });
}

std::unique_ptr<ThrowAwayDefaults> ModelChecks::isolatedDefaults()
{
    return std::make_unique<ThrowAwayDefaults>();
}

int SelfTest::runModelChecks(const QStringList&)
{
    ModelChecks checks;
    checks.run();
    SelfTest::print(QStringLiteral("\nModel checks: %1 passed, %2 failed").arg(checks.passed()).arg(checks.failed()));
    return checks.failed() > 0 ? 1 : 0;
}

} // namespace pm
