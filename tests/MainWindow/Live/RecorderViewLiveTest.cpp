// The main window's recorder pane and row driving a real recording against the private
// PipeWire that scripts/pipewire-harness.sh starts: a tone on the virtual microphone, the real
// road, session and exporter, the pane's own timers. They report themselves skipped when that
// PipeWire isn't running.

#include "App/AppSettingsTestSupport.h"
#include "App/RecordingRoad.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/Permissions.h"
#include "AudioTestSupport.h"
#include "Core/AppInfo.h"
#include "Core/NotificationCenter.h"
#include "Library/DroppedAudioFiles.h"
#include "LiveSound.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Recorder/RecorderRow.h"
#include "MainWindow/Recorder/RecorderView.h"
#include "Account/AccountRig.h"
#include "Models/MemorySecrets.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Support/ManualCountdowns.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/LevelMeter.h"
#include "UI/LevelRow.h"
#include "UI/LevelRows.h"
#include "UI/PanelRig.h"
#include "UI/TranscriptionStatusView.h"

#include <QComboBox>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm::test {
namespace {

using Kind = AppModel::RecorderState::Kind;
constexpr auto kDeadline = AudioTest::kLiveDeadline;
constexpr int kDeadlineMs = int(std::chrono::milliseconds(kDeadline).count());

class LiveRecorderPane : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto reason = AudioTest::harnessMissing())
            GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
        ASSERT_TRUE(AudioTest::startAndWait(m_graph, [this] {
            return AudioDevices::device(QString(kMicrophone), m_hardware).has_value();
        }, kDeadline)) << m_graph.unavailableReason().toStdString();

        AppModel::Services services;
        services.defaults = freshSuite();
        services.hardware = &m_hardware;
        services.record = [](const ActivityEntry&) {};
        // A key so that the saved recording counts down; the countdown never ends by itself.
        m_secrets->write(QStringLiteral("sk-or-test"), Credential::openRouter);
        services.jobs.credentials = CredentialStore{m_secrets, {}};
        services.jobs.countdowns = m_jobCountdowns.start();
        services.jobs.notifications = &m_notifications;
        services.recorder = [this] { return m_road.get(); };
        m_model = std::make_unique<AppModel>(std::move(services), m_states);
        RecordingRoad::Services road;
        road.hardware = &m_hardware;
        road.sessionsDirectory = AppInfo::sessionsDirectory;
        road.requestMicrophone = [this] { return Permissions::requestMicrophone(m_graph); };
        road.microphoneAuthorized = [this] { return Permissions::microphone(m_graph) == Permissions::Status::authorized; };
        road.notifications = &m_notifications;
        road.record = [](const ActivityEntry&) {};
        m_road = std::make_unique<RecordingRoad>(*m_model, m_states.recorder, road);
        m_model->start();
        AppSettings& settings = m_model->settings();
        settings.setOutputFolder(m_folder.filePath(QStringLiteral("Recordings")));
        settings.setRecordingNoticeAcknowledged(true);
        settings.setMicrophone(QString(kMicrophone));
        settings.setTranscriptionModel({Route::openRouter, QStringLiteral("openai/whisper-large-v3")});
        settings.setAutoTranscribe(true);

        m_services.showInFileManager = [this](const QString& file) { m_calls.append("showInFileManager " + file); };
        m_account = &m_accounts.make();
        m_dropped = std::make_unique<DroppedAudioFiles>([] { return 60.0; });
        m_view = std::make_unique<RecorderView>(RecorderView::Objects{*m_model, m_navigation, *m_dropped, *m_account},
                                                RecorderOperations::standard(*m_model, *m_road), m_services);
        m_view->resize(620, 900);
        m_view->show();
        m_row = std::make_unique<RecorderRow>(*m_model, *m_dropped, m_navigation, Clock::system());
        m_row->show();
    }

    void TearDown() override
    {
        m_row.reset();
        m_view.reset();
        if (m_road && m_model && m_model->state().kind == Kind::recording) {
            m_road->stopRecording();
            spinUntil([&] { return m_model->state().kind != Kind::saving; }, kDeadlineMs);
        }
    }

    QAbstractButton* button(const QString& text) const { return test::button(m_view.get(), text); }
    QString label(const QWidget* root, const QString& name) const
    {
        for (QLabel* shownLabel : shown<QLabel>(root))
            if (shownLabel->objectName() == name)
                return shownLabel->text();
        return QStringLiteral("<none>");
    }

    static constexpr char kMicrophone[] = "pm-test-mic";
    QTemporaryDir m_folder;
    AudioGraph m_graph;
    AudioHardware m_hardware{m_graph, {}};
    NotificationCenter m_notifications;
    std::shared_ptr<MemorySecrets> m_secrets = std::make_shared<MemorySecrets>();
    ManualCountdowns m_jobCountdowns;
    PublishedStates m_states;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<RecordingRoad> m_road;
    AccountRig m_accounts;
    ParleyminderAccountModel* m_account = nullptr;
    AppWindows m_windows;
    RecorderPanelServices m_services = RecorderPanelServices::standard(m_windows);
    MainWindowNavigation m_navigation{ShownRecordingMemory::inMemory()};
    std::unique_ptr<DroppedAudioFiles> m_dropped;
    std::unique_ptr<RecorderView> m_view;
    std::unique_ptr<RecorderRow> m_row;
    QStringList m_calls;
};

TEST_F(LiveRecorderPane, RecordThenStopGoesThroughEveryStateOfThePaneAndTheRow)
{
    const auto feed = AudioTest::feedMicrophone(m_graph, m_folder.path(), QString(kMicrophone));
    QList<QComboBox*> sources = shown<QComboBox>(m_view.get());
    ASSERT_EQ(sources.size(), 2);

    // The pane and the row as each state is published, before the next one comes.
    bool sawStarting = false;
    bool sawSaving = false;
    // After `changed`, which every view follows, whatever the property.
    Kind last = m_model->state().kind;
    QObject::connect(m_model.get(), &AppModel::changed, m_view.get(), [&] {
        if (m_model->state().kind == last)
            return;
        last = m_model->state().kind;
        m_view->viewModel().values().update();
        if (m_model->state().kind == Kind::starting) {
            sawStarting = true;
            const QAbstractButton* record = button("Record");
            EXPECT_TRUE(record && !record->isEnabled());
            EXPECT_FALSE(sources[0]->isEnabled());
            EXPECT_FALSE(sources[1]->isEnabled());
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(shown<QProgressBar>(m_row.get()).size(), 1) << "the row's spinner";
        }
        if (m_model->state().kind == Kind::saving) {
            sawSaving = true;
            EXPECT_TRUE(labelTexts(m_view.get()).contains("Mixing your microphone and the system audio into an .m4a file…"));
        }
    });

    click(button("Record"));
    ASSERT_TRUE(spinUntil([&] { return m_model->state().kind != Kind::starting; }, kDeadlineMs));
    ASSERT_EQ(m_model->state().kind, Kind::recording) << m_model->state().message.toStdString();
    EXPECT_TRUE(sawStarting);
    settle();
    EXPECT_EQ(label(m_view.get(), "elapsed"), "0:00:00");
    EXPECT_NE(button("Stop"), nullptr);
    EXPECT_TRUE(sources[0]->isEnabled()) << "the microphone can change while recording";
    EXPECT_FALSE(sources[1]->isEnabled());
    const QList<LevelRows*> levels = shown<LevelRows>(m_view.get());
    ASSERT_EQ(levels.size(), 1);
    EXPECT_TRUE(spinUntil([&] { return levels[0]->microphone()->meter()->level() > 0; }, kDeadlineMs)) << "the tone moves the meter";
    ASSERT_TRUE(spinUntil([&] { return label(m_view.get(), "elapsed") == "0:00:03"; }, kDeadlineMs))
        << label(m_view.get(), "elapsed").toStdString();
    EXPECT_TRUE(spinUntil([&] { return label(m_row.get(), "elapsed") == "0:03"; }, kDeadlineMs));
    saveScreenshot(*m_view, QStringLiteral("recorder-pane-live-recording"));

    click(button("Stop"));
    ASSERT_TRUE(spinUntil([&] { return m_model->state().kind != Kind::saving; }, kDeadlineMs));
    EXPECT_TRUE(sawSaving);
    ASSERT_EQ(m_model->state().kind, Kind::saved) << m_model->state().message.toStdString();
    const QString saved = m_model->state().url;
    settle();
    EXPECT_EQ(label(m_view.get(), "savedName"), QFileInfo(saved).completeBaseName());
    const QList<TranscriptionStatusView*> statuses = shown<TranscriptionStatusView>(m_view.get());
    ASSERT_EQ(statuses.size(), 1);
    ASSERT_TRUE(statuses[0]->state());
    EXPECT_EQ(statuses[0]->state()->kind, AppModel::TranscriptionState::Kind::countdown);
    saveScreenshot(*m_view, QStringLiteral("recorder-pane-live-saved"));

    click(button("Show in File Manager"));
    EXPECT_EQ(m_calls, QStringList{"showInFileManager " + saved});
    click(button("Show Recording"));
    EXPECT_EQ(m_navigation.selection(), MainWindowSelection::recording(saved));
    click(button("Done"));
    EXPECT_EQ(m_model->state().kind, Kind::idle);
    settle();
    EXPECT_NE(button("Record"), nullptr);
}

} // namespace
} // namespace pm::test
