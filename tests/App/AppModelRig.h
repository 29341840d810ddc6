#pragma once
// An app model over a scripted audio graph, hand-moved countdowns, a scripted calendar whose
// lookups run when the check says, recorder operations that only note their calls until a
// road attaches itself, and a panel that notes its calls; its jobs see a hand-moved clock,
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
        services.recorder = recorder();
        services.panel.show = [this] { calls.append("showPanel"); };
        services.panel.orderOut = [this] { calls.append("orderOutPanel"); };
        services.catalog.use = [this](OpenRouterAPI::Region region, bool download) {
            calls.append(QStringLiteral("use %1 %2").arg(rawValue(region), download ? "download" : "disk"));
        };
        services.jobs = jobServices();
        model = std::make_unique<AppModel>(std::move(services));
    }

    AppModel::Recorder recorder()
    {
        AppModel::Recorder hooks;
        hooks.startRecording = [this](const std::optional<DetectedMeeting>& meeting) {
            calls.append("startRecording " + (meeting ? meeting->app.id : QStringLiteral("none")));
        };
        hooks.stopRecording = [this] {
            calls.append("stopRecording");
            if (stopSaves)
                model->setState(AppModel::RecorderState::saving());
        };
        hooks.followMicrophoneChoice = [this](bool retrying) {
            calls.append(retrying ? "followMicrophoneChoice retrying" : "followMicrophoneChoice");
        };
        hooks.retitleSession = [this](const QString& title, const QList<CalendarEvent::Attendee>&, const QUuid&) {
            calls.append("retitleSession " + title);
        };
        hooks.clearResult = [this](const DetectedMeeting& meeting) { calls.append("clearResult " + meeting.app.id); };
        hooks.scheduleAutoHide = [this](double seconds) { calls.append(QStringLiteral("scheduleAutoHide %1").arg(seconds)); };
        return hooks;
    }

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
    bool stopSaves = true;
    ManualClock clock;
    ManualCountdowns jobCountdowns;
    std::shared_ptr<CountingSecrets> secrets = std::make_shared<CountingSecrets>();
    std::function<std::unique_ptr<SpeechEngine>(const ModelChoice& choice)> speechEngine;
    std::function<std::unique_ptr<TextEngine>(const ModelChoice& choice)> textEngine;
    std::function<void(EngineFactory& factory)> adjustFactory;  // on the jobs' workers
    NotificationCenter notifications;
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
