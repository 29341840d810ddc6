#pragma once
// The recording road against the private PipeWire that scripts/pipewire-harness.sh starts: the
// app model and the road over the live graph with the real session and exporter, an activity
// log that remembers, and a recordings folder of the check's own. Checks report themselves
// skipped when that PipeWire isn't running; a check that took the harness's microphone away
// leaves it made again for the next.
// Main thread.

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

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace pm::test {

class LiveRecordingRoad : public testing::Test {
protected:
    using Kind = AppModel::RecorderState::Kind;

    static constexpr char kMicrophone[] = "pm-test-mic";
    // As the harness names its microphone.
    static constexpr char kMicrophoneName[] = "Test Microphone";

    void SetUp() override
    {
        if (const auto reason = AudioTest::harnessMissing())
            GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
        ASSERT_TRUE(AudioTest::startAndWait(m_graph, [this] { return device(kMicrophone).has_value(); },
                                            AudioTest::kLiveDeadline))
            << m_graph.unavailableReason().toStdString();

        AppModel::Services services;
        services.defaults = test::freshSuite();
        services.hardware = &m_hardware;
        services.record = [this](const ActivityEntry& entry) { m_entries.append(entry); };
        services.recorder = [this] { return m_road.get(); };
        // No window: the Mini Recorder is shown and ordered out as the program's tells it.
        services.panel.show = [this] { m_states.panel.setVisible(true); };
        services.panel.orderOut = [this] { m_states.panel.setVisible(false); };
        m_model = std::make_unique<AppModel>(std::move(services), m_states);
        RecordingRoad::Services road;
        road.hardware = &m_hardware;
        road.sessionsDirectory = AppInfo::sessionsDirectory;
        road.requestMicrophone = [this] { return Permissions::requestMicrophone(m_graph); };
        road.microphoneAuthorized = [this] { return Permissions::microphone(m_graph) == Permissions::Status::authorized; };
        road.notifications = &m_notifications;
        road.record = [this](const ActivityEntry& entry) { m_entries.append(entry); };
        m_road = std::make_unique<RecordingRoad>(*m_model, m_states.recorder, road);
        m_model->settings().setOutputFolder(m_folder.filePath(QStringLiteral("Recordings")));
        m_model->settings().setAutoTranscribe(false);
    }

    void TearDown() override
    {
        if (!AudioTest::harnessMissing())
            restoreMicrophone();
    }

    // Makes the harness's microphone again when a check destroyed it, as the harness makes it.
    void restoreMicrophone()
    {
        if (device(kMicrophone))
            return;
        EXPECT_TRUE(AudioTest::makeMicrophone(m_graph, m_hardware, QString(kMicrophone), QString(kMicrophoneName)))
            << "the harness's microphone is back";
    }

    std::optional<AudioDevice> device(const QString& name) { return AudioDevices::device(name, m_hardware); }

    std::unique_ptr<AudioTest::Player> feedMicrophone()
    {
        return AudioTest::feedMicrophone(m_graph, m_folder.path(), QString(kMicrophone));
    }

    // Makes the microphone the configured default input and waits until the graph names it the default.
    bool makeDefault(const QString& microphone)
    {
        if (!AudioTest::run(QStringLiteral("pw-metadata"),
                            {QStringLiteral("-n"), QStringLiteral("default"), QStringLiteral("0"),
                             QStringLiteral("default.configured.audio.source"),
                             QStringLiteral("{ \"name\": \"%1\" }").arg(microphone)}))
            return false;
        return AudioTest::waitUntil(m_graph, [&] {
            const auto chosen = AudioDevices::defaultInputDevice(m_hardware);
            return chosen && chosen->uid == microphone;
        }, AudioTest::kLiveDeadline);
    }

    // Starts a recording and waits until it records.
    void startRecording()
    {
        m_road->startRecording(std::nullopt);
        ASSERT_TRUE(test::spinUntil([&] { return m_model->state().kind != Kind::starting; }, 10000));
        ASSERT_EQ(m_model->state().kind, Kind::recording) << m_model->state().message.toStdString();
    }

    // Stops the recording and waits for the save.
    void stopRecording()
    {
        m_road->stopRecording();
        ASSERT_TRUE(test::spinUntil([&] { return m_model->state().kind != Kind::saving; }, 60000));
    }

    // Turns the event loop for the given time: capture runs in real time.
    static void keepRecording(std::chrono::milliseconds length)
    {
        QEventLoop loop;
        QTimer::singleShot(length, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Records for the given time, the event loop turning, and waits for the save.
    void record(std::chrono::milliseconds length, float* loudestMicrophone = nullptr)
    {
        startRecording();
        if (testing::Test::HasFatalFailure())
            return;
        const auto sample = QObject::connect(&m_model->levels(), &LevelMeters::microphoneChanged, [&](float level) {
            if (loudestMicrophone)
                *loudestMicrophone = std::max(*loudestMicrophone, level);
        });
        keepRecording(length);
        QObject::disconnect(sample);
        stopRecording();
    }

    QStringList messages() const { return test::messagesOf(m_entries); }

    QTemporaryDir m_folder;
    AudioGraph m_graph;
    AudioHardware m_hardware{m_graph, {}};
    NotificationCenter m_notifications;
    QList<ActivityEntry> m_entries;
    PublishedStates m_states;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<RecordingRoad> m_road;
};

} // namespace pm::test
