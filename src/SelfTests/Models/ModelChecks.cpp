#include "SelfTests/Models/ModelChecks.h"

#include "SelfTests/Models/ModelCredentialsChecks.h"
#include "SelfTests/Models/ModelFactoryChecks.h"
#include "SelfTests/Models/ModelMigrationChecks.h"
#include "SelfTests/Models/ModelOwnVoiceChecks.h"
#include "SelfTests/Models/ModelRoutesChecks.h"
#include "SelfTests/Models/ModelSavingChecks.h"
#include "SelfTests/Models/ModelSpeakersChecks.h"
#include "SelfTests/Models/ThrowAwayDefaults.h"

namespace pm {

void ModelChecks::run()
{
    suiteRun().section(QStringLiteral("Routes and model names"), [this] { ModelRoutesChecks(*this).checkRoutes(); });
    suiteRun().section(QStringLiteral("Model choices, efforts and OpenRouter's region, saved"),
                       [this] { ModelSavingChecks(*this).checkSaving(); });
    suiteRun().section(QStringLiteral("Settings from the version before model choices"),
                       [this] { ModelMigrationChecks(*this).checkMigration(); });
    suiteRun().section(QStringLiteral("Credentials"), [this] { ModelCredentialsChecks(*this).checkCredentials(); });
    suiteRun().section(QStringLiteral("Engine factory: ready, or what's missing"),
                       [this] { ModelFactoryChecks(*this).checkFactory(); });
    // Nothing in this group throws: its title is printed as a section's, without the section.
    SelfTest::SuiteRun::title(QStringLiteral("Browse All Models…: Speakers only"));
    ModelSpeakersChecks(*this).checkSpeakersFilter();
    suiteRun().section(QStringLiteral("The person at the microphone, in Settings"),
                       [this] { ModelOwnVoiceChecks(*this).checkOwnVoice(); });
}

std::unique_ptr<ThrowAwayDefaults> ModelChecks::isolatedDefaults()
{
    return std::make_unique<ThrowAwayDefaults>();
}

int SelfTest::runModelChecks(const QStringList&)
{
    ModelChecks checks;
    checks.run();
    return checks.finish();
}

int ModelChecks::finish() const
{
    return suiteRun().finish({QStringLiteral("\nModel checks: {passed} passed, {failed} failed")});
}

} // namespace pm
