#pragma once
// An app model over a scripted audio graph, hand-moved countdowns, a scripted calendar whose
// lookups run when the check says, a recorder that only notes its calls unless a rig gives a
// road of its own, and a panel that notes its calls (and runs the check's own when given); its jobs see a hand-moved clock,
// keys kept in memory (none in the environment), engines the check may replace and a
// notification centre of their own. Main thread.

#include "App/AppModel.h"
#include "Core/AppInfo.h"
#include "AppSettingsTestSupport.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioTestSupport.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Analysis/TextEngine.h"
#include "Core/NotificationCenter.h"
#include "Support/Messages.h"
#include "Transcription/SpeechEngine.h"
#include "Models/CountingSecrets.h"
#include "Support/ManualCountdowns.h"

#include <QStringList>
#include <functional>

namespace pm::test {

class AppModelRig {
public:
    // Notes the calls that start, stop, steer, name, dismiss, follow or hide in the rig's calls; a stop puts the model in the saving state when the
    // rig says so.
    class NotingRecorder final : public AppModel::Recorder {
    public:
        explicit NotingRecorder(AppModelRig& rig) : m_rig(rig) {}

        void startRecording(const std::optional<DetectedMeeting>& meeting) override
        {
            m_rig.calls.append("startRecording " + (meeting ? meeting->app.id : QStringLiteral("none")));
        }
        void stopRecording() override
        {
            m_rig.calls.append("stopRecording");
            if (m_rig.stopSaves)
                m_rig.states.recorder.setState(AppModel::RecorderState::saving());
        }
        void followMicrophoneChoice(bool retrying) override
        {
            m_rig.calls.append(retrying ? "followMicrophoneChoice retrying" : "followMicrophoneChoice");
        }
        void retitleSession(const QString& title, const QList<CalendarEvent::Attendee>&, const QUuid&) override
        {
            m_rig.calls.append("retitleSession " + title);
        }
        void clearResult(const DetectedMeeting& meeting) override
        {
            m_rig.calls.append("clearResult " + meeting.app.id);
        }
        void scheduleAutoHide(double seconds) override
        {
            m_rig.calls.append(QStringLiteral("scheduleAutoHide %1").arg(seconds));
        }
        // Counted apart: the calls' list leaves out what every hiding and every start does.
        void cancelAutoHide() override { ++m_rig.autoHideCancels; }
        void saveInterruptedRecordings() override {}
        void dismissResult() override { m_rig.calls.append("dismissResult"); }
        void followMoves(const MovedPaths&) override { m_rig.calls.append("followMoves"); }

    private:
        AppModelRig& m_rig;
    };

    AppModelRig()
    {
        AppModel::Services services;
        services.defaults = defaults;
        services.hardware = &hardware;
        services.detectorCountdowns = countdowns.start();
        services.askCalendar = [this] { return calendar; };
        services.calendarRunner = [this](std::function<AppModel::CalendarAnswer()> ask,
                                         std::function<void(AppModel::CalendarAnswer)> apply) {
            lookups.append([ask, apply] { apply(ask()); });
        };
        services.record = [this](const ActivityEntry& entry) { entries.append(entry); };
        services.openFolder = [this](const QString& folder) { calls.append("open " + folder); };
        services.recorder = [this] { return recorderInUse(); };
        // Shown and ordered out as the program's window is, telling it in the states.
        services.panel.show = [this] {
            calls.append("showPanel");
            if (panel.show)
                panel.show();
            states.panel.setVisible(true);
        };
        services.panel.orderOut = [this] {
            calls.append("orderOutPanel");
            if (panel.orderOut)
                panel.orderOut();
            states.panel.setVisible(false);
        };
        services.catalog.use = [this](OpenRouterAPI::Region region, bool download) {
            calls.append(QStringLiteral("use %1 %2").arg(rawValue(region), download ? "download" : "disk"));
        };
        services.jobs = jobServices();
        model = std::make_unique<AppModel>(std::move(services), states);
    }
    virtual ~AppModelRig() = default;

    // The engines are the check's when it gives them (called on the jobs' workers), else the
    // factory's own, made after the check's changes to the factory.
    AppModel::JobServices jobServices()
    {
        AppModel::JobServices jobs;
        jobs.clock = &clock;
        jobs.countdowns = jobCountdowns.start();
        jobs.credentials = CredentialStore{secrets, {}};
        jobs.speechEngine = [this](const EngineFactory& factory, const ModelChoice& choice) {
            return speechEngine ? speechEngine(choice) : adjusted(factory).speechEngine(choice);
        };
        jobs.textEngine = [this](const EngineFactory& factory, const ModelChoice& choice) {
            return textEngine ? textEngine(choice) : adjusted(factory).textEngine(choice);
        };
        jobs.notifications = &notifications;
        return jobs;
    }

    EngineFactory adjusted(const EngineFactory& factory) const
    {
        EngineFactory own = factory;
        if (adjustFactory)
            adjustFactory(own);
        return own;
    }

    // Runs the calendar lookups started so far, oldest first.
    void runLookups()
    {
        const QList<std::function<void()>> due = std::exchange(lookups, {});
        for (const auto& lookup : due)
            lookup();
    }

    QStringList messages() const { return test::messagesOf(entries); }

    // The recorder the model reaches: the noting one, unless a rig gives a road of its own.
    virtual AppModel::Recorder* recorderInUse() { return &noting; }

    QStringList callsNamed(const QString& prefix) const { return calls.filter(QRegularExpression("^" + prefix)); }

    std::shared_ptr<UserDefaults> defaults = freshSuite();
    AudioTest::GraphBuilder builder;
    AudioGraph graph;
    AudioHardware hardware{graph, {}};
    ManualCountdowns countdowns;
    AppModel::CalendarAnswer calendar;
    QList<std::function<void()>> lookups;
    QList<ActivityEntry> entries;
    QStringList calls;
    int autoHideCancels = 0;
    bool stopSaves = true;
    ManualClock clock;
    ManualCountdowns jobCountdowns;
    std::shared_ptr<CountingSecrets> secrets = std::make_shared<CountingSecrets>();
    std::function<std::unique_ptr<SpeechEngine>(const ModelChoice& choice)> speechEngine;
    std::function<std::unique_ptr<TextEngine>(const ModelChoice& choice)> textEngine;
    std::function<void(EngineFactory& factory)> adjustFactory;  // on the jobs' workers
    NotificationCenter notifications;
    NotingRecorder noting{*this};
    AppModel::Panel panel;  // the check's own window, shown and ordered out after the note
    // The check writes them in place of the parts that own them.
    PublishedStates states;
    std::unique_ptr<AppModel> model;
};

inline DetectedMeeting meetingIn(const QString& appID)
{
    return DetectedMeeting(*MeetingApp::app(appID));
}

inline MeetingDetector::Event event(MeetingDetector::Event::Kind kind, const DetectedMeeting& meeting)
{
    return {kind, meeting};
}

} // namespace pm::test
