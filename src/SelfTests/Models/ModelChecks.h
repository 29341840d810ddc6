#pragma once
// The "--models" self-check suite: seven groups that hold routes, saved model choices, the
// settings migration, credentials, the engine factory, "Speakers only" and the user's own voice
// to exact outcomes, over throw-away defaults suites, in-memory secrets and a fake Claude Code
// locator. Nothing is sent and nothing waits. Owns its run of checks; main thread, from the first
// check to the summary.

#include "SelfTests/Frame/Checks.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pm {

class AppSettings;
class ThrowAwayDefaults;
struct FactoryRig;

class ModelChecks : public SelfTest::Checks {
public:
    // Runs the groups in their fixed order; a group's failure never stops the run.
    void run();

    qint64 passed() const { return suiteRun().passed(); }
    qint64 failed() const { return suiteRun().failed(); }
    // Prints the summary; 0 when no check failed, else 1.
    int finish() const;

    // A defaults suite of the group's own, removed when the returned object goes.
    static std::unique_ptr<ThrowAwayDefaults> isolatedDefaults();

    // The groups, in the order of run().
    void checkRoutes();
    void checkSaving();
    void checkMigration();
    void checkCredentials();
    void checkFactory();
    void checkSpeakersFilter();
    void checkOwnVoice();

private:
    // The routes group's steps, in its order.
    void checkWhatRoutesServe();
    void checkAccountModelIDs();
    void checkModelNames();
    void checkRouteDefaults();
    // The migration group's steps after the settings saved before model choices.
    void checkFirstLaunch(const ThrowAwayDefaults& firstLaunch);
    void checkPromptSettings(AppSettings& legacy, const ThrowAwayDefaults& before, const ThrowAwayDefaults& firstLaunch);
    // The engine factory's section in runs over the same fixtures, in its order.
    void checkMissingKeys(FactoryRig& rig);
    void checkOpenRouterKey(FactoryRig& rig);
    void checkAccount(FactoryRig& rig);
    void checkRegions(FactoryRig& rig);
    void checkZeroRetention(FactoryRig& rig);
    void checkGeminiKeys(FactoryRig& rig);
    void checkClaudeCode(FactoryRig& rig);
    void checkOtherRoutes(FactoryRig& rig);

};

namespace SelfTest {

// The suite's entry on the main thread: runs the groups, prints the summary and gives 0 when no
// check failed, else 1. The arguments aren't read.
int runModelChecks(const QStringList& arguments);

} // namespace SelfTest

} // namespace pm
