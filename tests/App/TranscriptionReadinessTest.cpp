/*
 * Takes one TranscriptionReadiness through changes of the model setting and the saved key. Each
 * step makes its change, calls refresh with the model, then compares the readiness and the number
 * of signals sent so far.
 */
#include "App/TranscriptionReadiness.h"

#include "AppModelRig.h"
#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pm {
namespace {

using Readiness = EngineFactory::Readiness;

TEST(TranscriptionReadiness, TellsOfEachChangeOfTheDefaultModelsReadinessOnce)
{
    test::AppModelRig rig;
    TranscriptionReadiness readiness;
    QSignalSpy changes(&readiness, &TranscriptionReadiness::readinessChanged);
    // Ready is the value before the first refresh, so the missing key of the first step already
    // counts as a change.
    EXPECT_EQ(readiness.readiness(), Readiness::ready());

    const ModelChoice whisper{Route::openRouter, QStringLiteral("openai/whisper-large-v3")};
    const ModelChoice claude{Route::anthropic, QStringLiteral("claude-sonnet-4-5")};
    // The last field is a running total, not the count for one step. The empty steps refresh with
    // nothing altered, so the total stays at 1 and later at 2.
    const struct {
        std::function<void()> change;
        Readiness expected;
        int changes;
    } steps[] = {
        {[&] { rig.model->settings().setTranscriptionModel(whisper); }, Readiness::missingKey(Credential::openRouter),
         1},
        {[] {}, Readiness::missingKey(Credential::openRouter), 1},
        {[&] { rig.secrets->write(QStringLiteral("sk-or-test"), Credential::openRouter); }, Readiness::ready(), 2},
        {[] {}, Readiness::ready(), 2},
        {[&] { rig.model->settings().setTranscriptionModel(claude); },
         Readiness::unsupported(Route::anthropic, Capability::transcription), 3},
    };
    for (const auto& step : steps) {
        step.change();
        readiness.refresh(*rig.model);
        EXPECT_EQ(readiness.readiness(), step.expected) << step.expected.reason().toStdString();
        EXPECT_EQ(changes.count(), step.changes) << step.expected.reason().toStdString();
    }
}

} // namespace
} // namespace pm
