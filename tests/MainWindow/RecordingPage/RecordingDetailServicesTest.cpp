// The detail pane's standard services run the given app model's recording commands and read its settings.

#include "MainWindow/State/RecordingDetailServices.h"

#include "App/AppModelRig.h"
#include "App/RecordingCommands.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using test::AppModelRig;

TEST(RecordingDetailServices, TheStandardServicesReachTheGivenModel)
{
    AppModelRig mine;
    AppWindows windows;
    const RecordingDetailServices services = RecordingDetailServices::standard(*mine.model, windows);
    EXPECT_EQ(services.commands, static_cast<RecordingCommands*>(mine.model.get())) << "the model runs the jobs";
    EXPECT_EQ(services.settings, &mine.model->settings());
}

} // namespace
} // namespace pm
