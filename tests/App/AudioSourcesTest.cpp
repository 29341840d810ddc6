/*
 * Checks which microphone and which system audio AudioSources chooses for a given setting, call
 * and audio graph. Each test describes clients, nodes and links with the rig's builder, applies
 * the snapshot to the graph and starts the model before it asks anything. The choice itself is
 * written to the model's settings, while the call and the device being recorded are passed as
 * arguments. The answers are compared with tables of cases, whose descriptions name the rule that
 * failed.
 */
#include "App/AudioSources.h"
#include "AppModelRig.h"
#include "AudioSystem/GraphQueries.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using GraphState = GraphNode::State;
using test::AppModelRig;
using test::meetingIn;

// A pid no process has: above the kernel's largest.
constexpr int kRecordingZoomPid = 0x7FFFFFF0;
// Unscoped and 32 bits wide, so the names convert directly to the ids that the graph builder
// takes.
enum SourceNodeID : uint32_t { kBuiltIn = 60, kVirtual = 61, kUSB = 62, kZoomStream = 40 };

// Zoom recording through one input stream, a built-in and a USB microphone, a virtual
// source, and the built-in one as the default input. Zoom's stream takes its input from
// the given sources, in that order.
void buildGraph(AppModelRig& rig, std::initializer_list<SourceNodeID> zoomSources)
{
    // Client 30 ties the stream to Zoom: the stream names 30 as its owner, and the client has the
    // pid and the application id. Only the built-in and the USB source have a device API; the
    // virtual one has none and a class of its own, which sets it apart from real hardware.
    rig.builder.client(30, kRecordingZoomPid, "Zoom")
        .clientProperty(30, PipeWireKeys::kApplicationId, "us.zoom.Zoom")
        .node(kBuiltIn, PipeWireKeys::kAudioSourceClass, "alsa_input.builtin", "Built-in Microphone")
        .nodeProperty(kBuiltIn, PipeWireKeys::kDeviceApi, "alsa")
        .node(kUSB, PipeWireKeys::kAudioSourceClass, "alsa_input.usb", "USB Microphone")
        .nodeProperty(kUSB, PipeWireKeys::kDeviceApi, "alsa")
        .node(kVirtual, "Audio/Source/Virtual", "zoom.virtual", "Zoom Virtual")
        .node(kZoomStream, PipeWireKeys::kStreamInputClass, "zoom-in", "In", GraphState::running, 30)
        .defaultSource("alsa_input.builtin");
    // Link ids start above the highest node id, 62, so they clash with no node. They rise in the
    // order of the list: {kVirtual, kUSB, kBuiltIn} gives link 70 from 61, 71 from 62 and 72 from
    // 60, and the case about link order relies on this.
    uint32_t link = 70;
    for (const SourceNodeID source : zoomSources)
        rig.builder.link(link++, source, kZoomStream);
    // The builder only collects; the graph changes here. With an empty list Zoom's stream runs but
    // is linked to no source.
    rig.graph.applySnapshot(rig.builder.snapshot());
}

// The sources over the rig's settings, detector and graph, as its model has them.
AudioSources sourcesOf(AppModelRig& rig)
{
    // Made anew for each question, so no answer can depend on one the object gave before.
    return AudioSources(rig.model->settings(), rig.model->detector(), rig.hardware);
}

// Stores the choice and then asks, since the microphone setting is read from the settings and not
// passed in. The device is reduced to its uid, and no device stays std::nullopt, so a table can
// hold the expected result as plain text.
std::optional<QString> resolvedUID(AppModelRig& rig, const QString& choice, bool inCall,
                                   const std::optional<AudioDevice>& current)
{
    rig.model->settings().setMicrophone(choice);
    const auto call = inCall ? std::optional(meetingIn("zoom")) : std::nullopt;
    const auto device = sourcesOf(rig).microphone(call, current);
    return device ? std::optional(device->uid) : std::nullopt;
}

// For the call app's microphone the order is: the first real source the app records from, then a
// virtual one it uses, then the device being recorded, then the default input. A device chosen by
// uid is used if connected, or else the default input is. The default choice looks at neither the
// call nor the current device.
TEST(AudioSources, ResolvesTheSettingAgainstTheCallAppsInputsAndTheDevices)
{
    const AudioDevice usb{kUSB, "alsa_input.usb", "USB Microphone", AudioDevice::Transport::builtIn};
    // The device as it was when the recording started: same id and uid, older name.
    const AudioDevice currentUSB{kUSB, "alsa_input.usb", "USB Mic (as recorded)", AudioDevice::Transport::builtIn};
    // Neither this id nor this uid is in the graph, so being the current device must not be enough
    // to keep it.
    const AudioDevice gone{99, "alsa_input.gone", "Unplugged", AudioDevice::Transport::usb};
    const QString meetingApp = AppModel::kMeetingAppMicrophone;
    const QString defaultInput = AppModel::kDefaultMicrophone;
    const std::optional<AudioDevice> none;

    struct Case {
        const char* what;
        // An initializer_list only refers to its elements. They live as long as the table, so
        // cases are used by reference and must not be copied out of it.
        std::initializer_list<SourceNodeID> zoomSources;
        QString choice;
        bool inCall;
        std::optional<AudioDevice> current;
        std::optional<QString> expected;
    };
    // In the first row the links come from the virtual source and then from the built-in one. The
    // virtual one is passed over although it is first, and the built-in one wins although the USB
    // microphone is being recorded.
    const Case cases[] = {
        {"the call app records from a virtual and a real device", {kVirtual, kBuiltIn}, meetingApp, true, usb,
         "alsa_input.builtin"},
        {"the call app records from the virtual device only", {kVirtual}, meetingApp, true, usb, "zoom.virtual"},
        {"the first real device in link order", {kVirtual, kUSB, kBuiltIn}, meetingApp, true, none,
         "alsa_input.usb"},
        {"the call app records nothing, a device is recorded", {}, meetingApp, true, usb, "alsa_input.usb"},
        {"the call app records nothing, nothing is recorded", {}, meetingApp, true, none, "alsa_input.builtin"},
        {"no call, the call app's inputs are not asked", {kUSB}, meetingApp, false, none, "alsa_input.builtin"},
        {"the default input ignores the current device", {kUSB}, defaultInput, true, usb, "alsa_input.builtin"},
        {"a chosen device that is connected", {}, "alsa_input.usb", false, none, "alsa_input.usb"},
        {"a chosen device that is gone", {}, "alsa_input.gone", false, gone, "alsa_input.builtin"},
        {"a chosen device never seen", {}, "alsa_input.never", false, none, "alsa_input.builtin"},
    };
    for (const Case& test : cases) {
        // The links differ from case to case, so each gets a graph of its own.
        AppModelRig rig;
        buildGraph(rig, test.zoomSources);
        rig.model->start();
        EXPECT_EQ(resolvedUID(rig, test.choice, test.inCall, test.current), test.expected) << test.what;
    }
}

TEST(AudioSources, TheRecordedDeviceStaysAsItIsWhileItIsTheChoiceAndConnected)
{
    AppModelRig rig;
    buildGraph(rig, {});
    rig.model->start();
    const AudioDevice recorded{kUSB, "alsa_input.usb", "USB Mic (as recorded)", AudioDevice::Transport::builtIn};
    rig.model->settings().setMicrophone("alsa_input.usb");
    // Compares the device itself, where resolvedUID would compare only the uid. The graph calls
    // this source "USB Microphone", so a device looked up again would not have the recorded name.
    EXPECT_EQ(sourcesOf(rig).microphone(std::nullopt, recorded), recorded);
}

TEST(AudioSources, WithoutAnyInputDeviceNothingIsResolved)
{
    AppModelRig rig;
    // Nothing was added to the builder, so the graph has no source and no default input to fall
    // back on. Each kind of choice must then give no device, even during a call.
    rig.graph.applySnapshot(rig.builder.snapshot());
    rig.model->start();
    for (const QString& choice : {QString(AppModel::kMeetingAppMicrophone), QString(AppModel::kDefaultMicrophone),
                                 QStringLiteral("alsa_input.usb")}) {
        rig.model->settings().setMicrophone(choice);
        EXPECT_EQ(sourcesOf(rig).microphone(meetingIn("zoom"), std::nullopt), std::nullopt) << choice.toStdString();
    }
}

TEST(AudioSources, TheSystemAudioIsTheCallAppsProcessesOrEverythingElseWithAWarning)
{
    AppModelRig rig;
    // Zoom speaks through three processes, two of them under one application id; Slack
    // has no process at all.
    rig.builder.client(30, kRecordingZoomPid, "Zoom")
        .clientProperty(30, PipeWireKeys::kApplicationId, "us.zoom.Zoom")
        .client(31, kRecordingZoomPid - 1, "Zoom helper")
        .clientProperty(31, PipeWireKeys::kApplicationId, "us.zoom.Zoom.helper")
        .client(32, kRecordingZoomPid - 2, "Zoom")
        .clientProperty(32, PipeWireKeys::kApplicationId, "us.zoom.Zoom");
    rig.graph.applySnapshot(rig.builder.snapshot());
    rig.model->start();
    QList<GraphObjectID> zoomProcesses;
    // The graph object ids are looked up by pid instead of being written out. Each of the three
    // pids must be in the snapshot, since the result is dereferenced unchecked.
    for (const int pid : {kRecordingZoomPid, kRecordingZoomPid - 1, kRecordingZoomPid - 2})
        zoomProcesses.append(*GraphQueries::processObject(rig.builder.snapshot(), pid));
    std::sort(zoomProcesses.begin(), zoomProcesses.end());  // the detector's order

    const QString noApp = "No app is in a call, so everything the computer plays is recorded instead.";
    const auto all = SystemAudioTap::Target::allExceptSelf();
    struct Case {
        const char* what;
        SystemAudioSource setting;
        std::optional<QString> app;
        SystemAudioTap::Target expected;
        QStringList addedWarnings;
    };
    // Recording everything brings a warning only as a fallback: the first row asks for it and gets
    // none. Slack is in a call but has no process to record, so it is treated like no call. Zoom's
    // three processes give two application ids, because two of them share one.
    const Case cases[] = {
        {"every program", SystemAudioSource::allApps, "zoom", all, {}},
        {"the call app", SystemAudioSource::meetingAppOnly, "zoom",
         SystemAudioTap::Target::ofProcesses(zoomProcesses, {"us.zoom.Zoom", "us.zoom.Zoom.helper"}), {}},
        {"no call", SystemAudioSource::meetingAppOnly, std::nullopt, all, {noApp}},
        {"a call app without a process", SystemAudioSource::meetingAppOnly, "slack", all, {noApp}},
    };
    // One rig serves all the cases, as only the setting and the call change and both are set anew
    // each time.
    for (const Case& test : cases) {
        rig.model->settings().setSystemAudioSource(test.setting);
        const AppWarning earlier = AppWarning::make("Earlier");
        // The list already holds a warning, to show that the method adds to its end and leaves
        // what is there.
        QList<AppWarning> warnings{earlier};
        const auto meeting = test.app ? std::optional(meetingIn(*test.app)) : std::nullopt;
        const SystemAudioTap::Target target = sourcesOf(rig).systemAudioTarget(meeting, warnings);
        EXPECT_EQ(target.kind, test.expected.kind) << test.what;
        EXPECT_EQ(target.processes, test.expected.processes) << test.what;
        // The order of the ids is not part of the promise, so they are sorted before the
        // comparison; the expected ones are written in sorted order.
        QStringList ids = target.bundleIDs;
        ids.sort();
        EXPECT_EQ(ids, test.expected.bundleIDs) << test.what;
        // first() must not be called on an empty list, so the test stops here if the earlier
        // warning was lost.
        ASSERT_FALSE(warnings.isEmpty()) << test.what;
        EXPECT_EQ(warnings.first(), earlier) << test.what;
        QStringList added;
        for (const AppWarning& warning : warnings.mid(1)) {
            added.append(warning.message);
            EXPECT_FALSE(warning.action) << test.what;
        }
        EXPECT_EQ(added, test.addedWarnings) << test.what;
    }
}

} // namespace
} // namespace pm
