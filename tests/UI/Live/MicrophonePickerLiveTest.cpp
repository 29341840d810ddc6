/*
 * Checks that the microphone picker keeps a chosen device while it is disconnected, by creating
 * and destroying a virtual source in the test's PipeWire with pw-cli. The node's name serves as
 * the device's uid and as the saved setting, which ties the returned device to the earlier choice.
 * The test waits for the model's device list to change before it looks at the box again.
 */
#include "UI/MicrophonePicker.h"

#include "App/AppModel.h"
#include "App/AppSettingsTestSupport.h"
#include "AudioTestSupport.h"
#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

constexpr int kDeadline = 60000;
const QString kName = QStringLiteral("pm-picker-mic");

bool makeMicrophone()
{
    const QString properties = QStringLiteral("{ factory.name=support.null-audio-sink node.name=%1 "
                                              "node.description=\"Picker Microphone\" "
                                              "media.class=Audio/Source/Virtual object.linger=true "
                                              "audio.position=[ MONO ] }")
                                   .arg(kName);
    // object.linger keeps the node after pw-cli exits; without it the microphone would vanish with
    // the command that made it. The device still has to reach the model, so the test waits for
    // listed afterwards.
    return AudioTest::run(QStringLiteral("pw-cli"), {QStringLiteral("create-node"), QStringLiteral("adapter"), properties})
        .has_value();
}

std::optional<AudioDevice> listed(const AppModel& model)
{
    for (const AudioDevice& device : model.inputDevices())
        if (device.uid == kName)
            return device;
    return std::nullopt;
}

QStringList rows(const QComboBox& box)
{
    QStringList texts;
    for (int index = 0; index < box.count(); ++index)
        texts.append(box.itemText(index));
    return texts;
}

} // namespace

TEST(MicrophonePickerLive, ADisconnectedChoiceShowsAsUnavailableUntilTheDeviceReturns)
{
    if (const auto reason = AudioTest::harnessMissing())
        GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
    AppModel::Services services;
    services.defaults = freshSuite();
    PublishedStates states;
    AppModel model(std::move(services), states);
    model.start();
    ASSERT_TRUE(makeMicrophone());
    ASSERT_TRUE(spinUntil([&model] { return listed(model).has_value(); }, kDeadline));
    model.settings().setMicrophone(kName);
    // The test owns the box; declared after the model, it is deleted before it.
    std::unique_ptr<QComboBox> box(MicrophonePicker::comboBox(model, model.settings()));
    EXPECT_EQ(box->currentText(), "Picker Microphone");
    EXPECT_FALSE(rows(*box).contains("Unavailable microphone"));

    const AudioDevice device = *listed(model);
    ASSERT_TRUE(AudioTest::run(QStringLiteral("pw-cli"), {QStringLiteral("destroy"), QString::number(device.id)}));
    ASSERT_TRUE(spinUntil([&model] { return !listed(model); }, kDeadline));
    EXPECT_TRUE(spinUntil([&box] { return box->currentText() == "Unavailable microphone"; }, kDeadline))
        << box->currentText().toStdString();
    // The entry keeps the uid under its changed text, so the choice still names the missing
    // device.
    EXPECT_EQ(box->currentData().toString(), kName);

    ASSERT_TRUE(makeMicrophone());
    ASSERT_TRUE(spinUntil([&model] { return listed(model).has_value(); }, kDeadline));
    EXPECT_TRUE(spinUntil([&box] { return !rows(*box).contains("Unavailable microphone"); }, kDeadline));
    EXPECT_EQ(box->currentText(), "Picker Microphone");

    // Looked up again because the new node is another PipeWire object, whose id can differ from
    // the first.
    const AudioDevice again = *listed(model);
    // The node lingers, so without this it would stay in that PipeWire after the test.
    AudioTest::run(QStringLiteral("pw-cli"), {QStringLiteral("destroy"), QString::number(again.id)});
}
