/*
 * Ties each self-check flag of the command line to the function that runs its suite and to the way
 * that function is started. A row holds the flags that select it, a Start value and the function's
 * address. The functions take the arguments and return the result, as runSpeakerNamingChecks does
 * with 0 or 1.
 */
#include "SelfTests/SelfTestSuites.h"

#include "SelfTests/Activity/ActivityChecks.h"
#include "SelfTests/Analysis/AnalysisSelfTest.h"
#include "SelfTests/Catalog/CatalogChecks.h"
#include "SelfTests/Edits/EditsSelfTest.h"
#include "SelfTests/Localization/LocalizationChecks.h"
#include "SelfTests/MainWindow/MainWindowChecks.h"
#include "SelfTests/Models/ModelChecks.h"
#include "SelfTests/Speakers/SpeakerNamingChecks.h"
#include "SelfTests/Synthetic/SyntheticSuite.h"
#include "SelfTests/Synthetic/TestCapture.h"
#include "SelfTests/Transcription/TranscriptionChecks.h"
#include "SelfTests/Updates/UpdateChecks.h"
#include "SelfTests/Usage/TelemetryChecks.h"

namespace pm {

using Start = SelfTest::Suite::Start;

// Rows are looked through from the top, so with both "--catalog" and "--models" given, "--models"
// runs, wherever the two stand among the arguments. Moving a row changes which suite such a
// command line starts. The last row has two flags, and either one leads to the same function.
QList<SelfTest::Suite> selfTestSuites()
{
    // The first flag present wins: the order is part of the command line.
    return {
        {{QStringLiteral("--synthetic")}, Start::onMainThread, &SyntheticSuite::runSyntheticChecks},
        {{QStringLiteral("--transcription")}, Start::onMainThread, &TranscriptionChecks::runTranscriptionChecks},
        {{QStringLiteral("--activity")}, Start::onMainThread, &ActivityChecks::runActivityChecks},
        {{QStringLiteral("--speakers")}, Start::onMainThread, &SpeakerNamingChecks::runSpeakerNamingChecks},
        {{QStringLiteral("--edits")}, Start::onMainThread, &SelfTest::runEditChecks},
        {{QStringLiteral("--main-window")}, Start::onMainThread, &MainWindowChecks::runMainWindowChecks},
        {{QStringLiteral("--analysis")}, Start::onMainThread, &SelfTest::runAnalysisChecks},
        {{QStringLiteral("--updates")}, Start::onWorker, &UpdateChecks::runUpdateChecks},
        {{QStringLiteral("--models")}, Start::onMainThread, &SelfTest::runModelChecks},
        {{QStringLiteral("--catalog")}, Start::whileLoopTurns, &SelfTest::runCatalogChecks},
        {{QStringLiteral("--localization")}, Start::onMainThread, &LocalizationChecks::runLocalizationChecks},
        {{QStringLiteral("--telemetry")}, Start::onWorker, &TelemetryChecks::runTelemetryChecks},
        {{QStringLiteral("--list"), QStringLiteral("--capture")}, Start::onMainThread, &TestCapture::runListOrCapture},
    };
}

} // namespace pm
