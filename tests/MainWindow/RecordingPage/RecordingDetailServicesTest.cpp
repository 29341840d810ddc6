// The detail pane's standard services run the given app model's recording commands, read its settings
// and the window's answer states.

#include "MainWindow/State/RecordingDetailServices.h"

#include "App/AppModelRig.h"
#include "App/RecordingCommands.h"
#include "MainWindow/State/AnalysisStates.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using test::AppModelRig;

TEST(RecordingDetailServices, TheStandardServicesReachTheGivenModel)
{
    AppModelRig mine;
    AppWindows windows;
    AnalysisStates analyses;
    const RecordingDetailServices services = RecordingDetailServices::standard(*mine.model, windows, analyses);
    EXPECT_EQ(services.commands, static_cast<RecordingCommands*>(mine.model.get())) << "the model runs the jobs";
    EXPECT_EQ(services.settings, &mine.model->settings());
    EXPECT_EQ(services.analyses, &analyses) << "the window's mirror of the answer states";
}

} // namespace
} // namespace pm
