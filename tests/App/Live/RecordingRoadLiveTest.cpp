// The recording road against the private PipeWire that scripts/pipewire-harness.sh starts: a
// virtual microphone fed a tone, a player on the test sink, the real session and exporter.
// They report themselves skipped when that PipeWire isn't running.

#include "LiveRecordingRoad.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace std::chrono_literals;
using AudioTest::run;
using LiveRecordingRoad = test::LiveRecordingRoad;

// The default-microphone setting leaves the choice of device to the graph, so the harness's
// microphone has to be its default before the road starts. The two sources carry different tones,
// 1000 Hz on the microphone and 440 Hz from the player, which lets the checks tell them apart in
// the one mixed file.
TEST_F(LiveRecordingRoad, ARecordingOfTheDefaultMicrophoneAndThePlayerIsSavedWithBothTones)
{
    m_model->settings().setMicrophone(AppModel::kDefaultMicrophone);
    ASSERT_TRUE(makeDefault(kMicrophone));
    // The feed and the player are held to the end of the check, so both outlast the recording.
    const auto feed = feedMicrophone();
    const auto player = AudioTest::play(m_graph, m_folder.path(), QStringLiteral("pm-road-player"), 440);
    float loudest = 0;
    // A fatal failure inside record() ends only that helper and not this body, so the state is
    // asserted straight after it.
    record(3s, &loudest);

    ASSERT_EQ(m_model->state().kind, Kind::saved) << m_model->state().message.toStdString();
    const QString saved = m_model->state().url;
    const QString name = QFileInfo(saved).fileName();
    EXPECT_TRUE(name.endsWith(" Recording.m4a")) << name.toStdString();
    EXPECT_EQ(QFileInfo(saved).absolutePath(), QDir(m_model->settings().outputFolder()).absolutePath());
    EXPECT_GT(loudest, 0) << "the meters moved while recording";
    // By now the meters have to be back at zero. The loudest level was therefore gathered from the
    // change signal while the recording ran.
    EXPECT_EQ(m_model->levels().microphone(), 0);
    EXPECT_EQ(m_model->levels().system(), 0);
    EXPECT_TRUE(QDir(AppInfo::sessionsDirectory()).isEmpty()) << "the working folder is gone";
    EXPECT_TRUE(m_model->warnings().isEmpty());
    EXPECT_EQ(m_notifications.postCount("ParleyminderRecordingsDidChange"), 1);

    const test::DecodedSound mix = test::decodedSound(saved);
    // Capture runs in real time and starting and stopping take their share, so 3 s asked for may
    // come out as anything from 2.4 to 3.6 s.
    EXPECT_NEAR(mix.seconds(), 3, 0.6);
    const double microphone = mix.strongest(1000);
    const double system = mix.strongest(440);
    EXPECT_GT(microphone, 0.1);
    EXPECT_GT(system, 0.1);

    // Guards the index below: the start has to be the first entry logged. The saved entry has no
    // fixed place after it and is searched for by its prefix.
    ASSERT_GE(m_entries.size(), 3);
    const auto microphoneDevice = device(kMicrophone);
    ASSERT_TRUE(microphoneDevice);
    EXPECT_EQ(m_entries[0].message, "Recording Recording started");
    EXPECT_EQ(m_entries[0].details,
              "Microphone: " + microphoneDevice->name + "\nSystem audio: Everything the computer plays");
    const auto savedEntry = std::find_if(m_entries.cbegin(), m_entries.cend(), [](const ActivityEntry& entry) {
        return entry.message.startsWith("Recording saved: ");
    });
    // Fatal, because the iterator is dereferenced next.
    ASSERT_NE(savedEntry, m_entries.cend());
    EXPECT_EQ(savedEntry->message, "Recording saved: " + name);
    EXPECT_TRUE(savedEntry->details->startsWith(saved));
}

// The microphone is fed a tone and no player is started, so silence is on the system side alone.
// The recording must still be saved: a silent track gives a warning, not a failure.
TEST_F(LiveRecordingRoad, WithoutAPlayerTheSilentSystemAudioIsTheOneWarning)
{
    m_model->settings().setMicrophone(kMicrophone);
    const auto feed = feedMicrophone();
    record(2s);
    ASSERT_EQ(m_model->state().kind, Kind::saved) << m_model->state().message.toStdString();
    ASSERT_EQ(m_model->warnings().size(), 1);
    EXPECT_EQ(m_model->warnings()[0].message,
              "The system audio track is completely silent. If others were speaking, check that the call plays "
              "through this computer.");
    // The recorder is still shown once the save is done, while the model holds the warning.
    EXPECT_TRUE(m_model->isPanelVisible());
}

// Changes the microphone setting in the middle of a recording. The road has to take up the new
// device without a new session or a second microphone file.
TEST_F(LiveRecordingRoad, ChoosingAnotherMicrophoneGoesOnInTheSameTrack)
{
    const auto other = AudioTest::makeMicrophone(m_graph, m_hardware, QStringLiteral("pm-road-mic-b"), QStringLiteral("Microphone B"));
    ASSERT_TRUE(other);
    const auto first = device(kMicrophone);
    ASSERT_TRUE(first);
    m_model->settings().setMicrophone(kMicrophone);
    m_model->start();
    m_road->startRecording(std::nullopt);
    // Waits for the recording state itself, so a start that fails shows up as the 10 s running
    // out.
    ASSERT_TRUE(test::spinUntil([&] { return m_model->state().kind == Kind::recording; }, 10000));
    EXPECT_EQ(m_model->microphoneName(), first->name);
    // Drops what the start logged, so that the count of one and the index 0 below speak of the
    // switch alone.
    m_entries.clear();

    m_model->settings().setMicrophone(other->uid);
    ASSERT_TRUE(test::spinUntil([&] { return m_model->microphoneName() == other->name; }, 10000))
        << messages().join('\n').toStdString();
    // Nothing waits for the log here: the entry has to be there by the time the model shows the
    // new name.
    ASSERT_EQ(m_entries.size(), 1) << messages().join('\n').toStdString();
    EXPECT_EQ(m_entries[0].message, "Microphone changed to Microphone B");
    EXPECT_EQ(m_entries[0].details, "Was " + first->name + ". The track goes on in the same file.");
    // Read while the recording still runs, since the working folder is gone after a save.
    const QString workingDirectory = m_road->session()->directory();
    // The whole listing is compared, sorted by name, so a further track file for the second
    // microphone would fail it.
    EXPECT_EQ(QDir(workingDirectory).entryList({"*.caf"}, QDir::Files, QDir::Name),
              (QStringList{"microphone.caf", "system.caf"}));
    m_road->followMicrophoneChoice(true);
    EXPECT_EQ(m_entries.size(), 1) << "the device already recorded is not switched to again";
    m_road->stopRecording();
    ASSERT_TRUE(test::spinUntil([&] { return m_model->state().kind != Kind::saving; }, 60000));
    // TearDown brings back only the harness's own microphone and removes no other, so this one is
    // destroyed here, after the save has ended.
    run(QStringLiteral("pw-cli"), {QStringLiteral("destroy"), QStringLiteral("pm-road-mic-b")});
}

} // namespace
} // namespace pm
