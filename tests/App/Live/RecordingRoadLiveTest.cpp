// The recording road against the private PipeWire that scripts/pipewire-harness.sh starts: a
// virtual microphone fed a tone, a player on the test sink, the real session and exporter.
// They report themselves skipped when that PipeWire isn't running.

#include "App/RecordingRoad.h"
#include "AppSettingsTestSupport.h"
#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/Permissions.h"
#include "AudioTestSupport.h"
#include "LiveSound.h"
#include "Core/AppInfo.h"
#include "Core/NotificationCenter.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Support/Messages.h"
#include "Support/SpinUntil.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace std::chrono_literals;
using AudioTest::run;
using AudioTest::waitUntil;
using Kind = AppModel::RecorderState::Kind;

constexpr auto kDeadline = AudioTest::kLiveDeadline;

using AudioTest::Player;

class LiveRecordingRoad : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto reason = AudioTest::harnessMissing())
            GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
        ASSERT_TRUE(AudioTest::startAndWait(m_graph, [this] { return device(kMicrophone).has_value(); }, kDeadline))
            << m_graph.unavailableReason().toStdString();

        AppModel::Services services;
        services.defaults = test::freshSuite();
        services.hardware = &m_hardware;
        services.record = [this](const ActivityEntry& entry) { m_entries.append(entry); };
        m_model = std::make_unique<AppModel>(std::move(services));
        RecordingRoad::Services road;
        road.hardware = &m_hardware;
        road.sessionsDirectory = AppInfo::sessionsDirectory;
        road.requestMicrophone = [this] { return Permissions::requestMicrophone(m_graph); };
        road.microphoneAuthorized = [this] { return Permissions::microphone(m_graph) == Permissions::Status::authorized; };
        road.notifications = &m_notifications;
        road.record = [this](const ActivityEntry& entry) { m_entries.append(entry); };
        m_road = std::make_unique<RecordingRoad>(*m_model, std::move(road));
        m_road->attachToModel();
        m_model->settings().setOutputFolder(m_folder.filePath(QStringLiteral("Recordings")));
        m_model->settings().setAutoTranscribe(false);
    }

    std::optional<AudioDevice> device(const QString& name) { return AudioDevices::device(name, m_hardware); }

    std::unique_ptr<Player> feedMicrophone()
    {
        return AudioTest::feedMicrophone(m_graph, m_folder.path(), QString(kMicrophone));
    }

    // Records for the given time, the event loop turning, and waits for the save.
    void record(std::chrono::milliseconds length, float* loudestMicrophone = nullptr)
    {
        m_road->startRecording(std::nullopt);
        ASSERT_TRUE(test::spinUntil([&] { return m_model->state().kind != Kind::starting; }, 10000));
        ASSERT_EQ(m_model->state().kind, Kind::recording) << m_model->state().message.toStdString();
        QEventLoop loop;
        const auto sample = QObject::connect(&m_model->levels(), &LevelMeters::microphoneChanged, [&](float level) {
            if (loudestMicrophone)
                *loudestMicrophone = std::max(*loudestMicrophone, level);
        });
        QTimer::singleShot(length, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(sample);
        m_road->stopRecording();
        ASSERT_TRUE(test::spinUntil([&] { return m_model->state().kind != Kind::saving; }, 60000));
    }

    QStringList messages() const { return test::messagesOf(m_entries); }

    static constexpr char kMicrophone[] = "pm-test-mic";
    QTemporaryDir m_folder;
    AudioGraph m_graph;
    AudioHardware m_hardware{m_graph, {}};
    NotificationCenter m_notifications;
    QList<ActivityEntry> m_entries;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<RecordingRoad> m_road;
};

TEST_F(LiveRecordingRoad, ARecordingOfTheDefaultMicrophoneAndThePlayerIsSavedWithBothTones)
{
    m_model->settings().setMicrophone(AppModel::kDefaultMicrophone);
    ASSERT_TRUE(run(QStringLiteral("pw-metadata"), {QStringLiteral("-n"), QStringLiteral("default"), QStringLiteral("0"),
                                                    QStringLiteral("default.configured.audio.source"),
                                                    QStringLiteral("{ \"name\": \"pm-test-mic\" }")}));
    ASSERT_TRUE(waitUntil(m_graph, [this] {
        const auto chosen = AudioDevices::defaultInputDevice(m_hardware);
        return chosen && chosen->uid == kMicrophone;
    }, kDeadline));
    const auto feed = feedMicrophone();
    const auto player = AudioTest::play(m_graph, m_folder.path(), QStringLiteral("pm-road-player"), 440);
    float loudest = 0;
    record(3s, &loudest);

    ASSERT_EQ(m_model->state().kind, Kind::saved) << m_model->state().message.toStdString();
    const QString saved = m_model->state().url;
    const QString name = QFileInfo(saved).fileName();
    EXPECT_TRUE(name.endsWith(" Recording.m4a")) << name.toStdString();
    EXPECT_EQ(QFileInfo(saved).absolutePath(), QDir(m_model->settings().outputFolder()).absolutePath());
    EXPECT_GT(loudest, 0) << "the meters moved while recording";
    EXPECT_EQ(m_model->levels().microphone(), 0);
    EXPECT_EQ(m_model->levels().system(), 0);
    EXPECT_TRUE(QDir(AppInfo::sessionsDirectory()).isEmpty()) << "the working folder is gone";
    EXPECT_TRUE(m_model->warnings().isEmpty());
    EXPECT_EQ(m_notifications.postCount("ParleyminderRecordingsDidChange"), 1);

    const std::vector<float> mix = test::decoded(saved);
    AudioFile file = AudioFile::open(saved);
    const double seconds = double(mix.size()) / file.channels() / file.sampleRate();
    EXPECT_NEAR(seconds, 3, 0.6);
    const qint64 frames = qint64(mix.size()) / file.channels();
    double microphone = 0, system = 0;
    for (qint64 start = 0; start + file.sampleRate() / 10 <= frames; start += file.sampleRate() / 10) {
        const qint64 end = start + file.sampleRate() / 10;
        microphone = std::max(microphone, test::toneLevel(mix, file.channels(), 0, file.sampleRate(), 1000, start, end));
        system = std::max(system, test::toneLevel(mix, file.channels(), 0, file.sampleRate(), 440, start, end));
    }
    EXPECT_GT(microphone, 0.1);
    EXPECT_GT(system, 0.1);

    ASSERT_GE(m_entries.size(), 3);
    const auto microphoneDevice = device(kMicrophone);
    ASSERT_TRUE(microphoneDevice);
    EXPECT_EQ(m_entries[0].message, "Recording Recording started");
    EXPECT_EQ(m_entries[0].details,
              "Microphone: " + microphoneDevice->name + "\nSystem audio: Everything the computer plays");
    const auto savedEntry = std::find_if(m_entries.cbegin(), m_entries.cend(), [](const ActivityEntry& entry) {
        return entry.message.startsWith("Recording saved: ");
    });
    ASSERT_NE(savedEntry, m_entries.cend());
    EXPECT_EQ(savedEntry->message, "Recording saved: " + name);
    EXPECT_TRUE(savedEntry->details->startsWith(saved));
}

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
    EXPECT_TRUE(m_model->isPanelVisible());
}

TEST_F(LiveRecordingRoad, ChoosingAnotherMicrophoneGoesOnInTheSameTrack)
{
    const auto other = AudioTest::makeMicrophone(m_graph, m_hardware, QStringLiteral("pm-road-mic-b"), QStringLiteral("Microphone B"));
    ASSERT_TRUE(other);
    const auto first = device(kMicrophone);
    ASSERT_TRUE(first);
    m_model->settings().setMicrophone(kMicrophone);
    m_model->start();
    m_road->startRecording(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return m_model->state().kind == Kind::recording; }, 10000));
    EXPECT_EQ(m_model->microphoneName(), first->name);
    m_entries.clear();

    m_model->settings().setMicrophone(other->uid);
    ASSERT_TRUE(test::spinUntil([&] { return m_model->microphoneName() == other->name; }, 10000))
        << messages().join('\n').toStdString();
    ASSERT_EQ(m_entries.size(), 1) << messages().join('\n').toStdString();
    EXPECT_EQ(m_entries[0].message, "Microphone changed to Microphone B");
    EXPECT_EQ(m_entries[0].details, "Was " + first->name + ". The track goes on in the same file.");
    const QString workingDirectory = m_road->session()->directory();
    EXPECT_EQ(QDir(workingDirectory).entryList({"*.caf"}, QDir::Files, QDir::Name),
              (QStringList{"microphone.caf", "system.caf"}));
    m_road->followMicrophoneChoice(true);
    EXPECT_EQ(m_entries.size(), 1) << "the device already recorded is not switched to again";
    m_road->stopRecording();
    ASSERT_TRUE(test::spinUntil([&] { return m_model->state().kind != Kind::saving; }, 60000));
    run(QStringLiteral("pw-cli"), {QStringLiteral("destroy"), QStringLiteral("pm-road-mic-b")});
}

} // namespace
} // namespace pm
