#pragma once
// An app model over a scripted audio graph, hand-moved countdowns, a scripted calendar whose
// lookups run when the check says, and recorder operations that only note their calls.
// Main thread.

#include "App/AppModel.h"
#include "Core/AppInfo.h"
#include "AppSettingsTestSupport.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioTestSupport.h"
#include "Platform/PipeWire/AudioGraph.h"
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
        services.catalog.use = [this](OpenRouterAPI::Region region, bool download) {
            calls.append(QStringLiteral("use %1 %2").arg(rawValue(region), download ? "download" : "disk"));
        };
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
        hooks.showPanel = [this] { calls.append("showPanel"); };
        hooks.orderOutPanel = [this] { calls.append("orderOutPanel"); };
        return hooks;
    }

    // Runs the calendar lookups started so far, oldest first.
    void runLookups()
    {
        const QList<std::function<void()>> due = std::exchange(lookups, {});
        for (const auto& lookup : due)
            lookup();
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const ActivityEntry& entry : entries)
            texts.append(entry.message);
        return texts;
    }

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
