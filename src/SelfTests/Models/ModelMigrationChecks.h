#pragma once
// The "--models" suite's section on the settings of the version before model choices.
// Counts through the suite's run; owns nothing. Main thread.

#include "SelfTests/Models/ModelChecks.h"

namespace pm {

class AppSettings;

class ModelMigrationChecks : public ModelChecks {
public:
    explicit ModelMigrationChecks(const ModelChecks& suite)
        : ModelChecks(suite)
    {
    }

    void checkMigration();

private:
    // The steps after the settings saved before model choices.
    void checkFirstLaunch(const ThrowAwayDefaults& firstLaunch);
    void checkPromptSettings(AppSettings& legacy, const ThrowAwayDefaults& before, const ThrowAwayDefaults& firstLaunch);
};

} // namespace pm
