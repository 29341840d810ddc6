#include "Detection/MeetingDetector.h"

#include "AudioSystem/AudioHardware.h"

#include <QPointer>

namespace pm {

namespace {

QSet<QString> allAppIDs()
{
    QSet<QString> ids;
    for (const MeetingApp& app : MeetingApp::all())
        ids.insert(app.id);
    return ids;
}

struct Activity {
    bool input = false;
    bool output = false;
};

} // namespace

MeetingDetector::MeetingDetector(AudioHardware& hardware, Countdowns::Start countdowns, Delays delays, Reports reports,
                                 QObject* parent)
    : QObject(parent)
    , m_monitor(hardware, [this] { evaluate(); })
    , m_countdowns(countdowns ? std::move(countdowns) : Countdowns::timers(this))
    , m_delays(delays)
    , m_tabs(m_countdowns)
    , m_reports(std::move(reports))
    , m_enabledAppIDs(allAppIDs())
{
}

void MeetingDetector::start()
{
    m_started = true;
    m_monitor.start();
}

QList<AudioProcessInfo> MeetingDetector::processes(const MeetingApp& app) const
{
    QList<AudioProcessInfo> matching;
    for (const AudioProcessInfo& process : m_monitor.processes()) {
        if (MeetingApp::app(process) == app)
            matching.append(process);
    }
    return matching;
}

void MeetingDetector::setEnabledAppIDs(const QSet<QString>& ids)
{
    m_enabledAppIDs = ids;
    evaluate();
}

// Input and output may come from different processes of one app.
QSet<QString> MeetingDetector::callingApps() const
{
    QHash<QString, Activity> activity;
    for (const AudioProcessInfo& process : m_monitor.processes()) {
        if (!process.isRunningInput && !process.isRunningOutput)
            continue;
        const std::optional<MeetingApp> app = MeetingApp::app(process);
        if (!app)
            continue;
        Activity& flags = activity[app->id];
        flags.input = flags.input || process.isRunningInput;
        flags.output = flags.output || process.isRunningOutput;
    }
    QSet<QString> calling;
    for (const MeetingApp& app : MeetingApp::all()) {
        const Activity flags = activity.value(app.id);
        if (m_enabledAppIDs.contains(app.id) && flags.input && (!app.requiresPlayback || flags.output))
            calling.insert(app.id);
    }
    return calling;
}

void MeetingDetector::evaluate()
{
    const QSet<QString> calling = callingApps();
    const QSet<QString> changed = (calling - m_appsInCall) + (m_appsInCall - calling);
    m_appsInCall = calling;
    for (const QString& id : changed) {
        if (const Countdowns::Cancel cancel = m_pendingTransitions.take(id))
            cancel();
        const bool callingNow = calling.contains(id);
        if (callingNow == isActive(id))
            continue;
        QPointer<MeetingDetector> self(this);
        const double delay = callingNow ? m_delays.start : m_delays.end;
        m_pendingTransitions.insert(id, m_countdowns(delay, [self, id, callingNow] {
                                        if (self)
                                            self->settle(id, callingNow);
                                    }));
    }
    if (m_started && m_reports.processesChanged)
        m_reports.processesChanged();
}

void MeetingDetector::settle(const QString& appID, bool calling)
{
    m_pendingTransitions.remove(appID);
    if (calling != m_appsInCall.contains(appID))
        return;
    if (!calling) {
        const auto found = std::find_if(m_activeMeetings.begin(), m_activeMeetings.end(),
                                        [&](const DetectedMeeting& meeting) { return meeting.app.id == appID; });
        if (found == m_activeMeetings.end())
            return;
        const DetectedMeeting ended = *found;
        m_activeMeetings.erase(found);
        send(Event::Kind::ended, ended);
        return;
    }
    const std::optional<MeetingApp> app = MeetingApp::app(appID);
    if (!app || isActive(appID))
        return;
    const DetectedMeeting meeting(*app);
    m_activeMeetings.append(meeting);
    send(Event::Kind::started, meeting);
    if (app->kind == MeetingApp::Kind::browser && m_identifiesBrowserMeetings)
        identify(meeting);
}

void MeetingDetector::identify(const DetectedMeeting& meeting)
{
    QPointer<MeetingDetector> self(this);
    const QUuid id = meeting.id;
    m_tabs.urls(meeting.app, kTabTimeout, [self, id](std::optional<QStringList> urls) {
        if (!self || !urls)
            return;
        const std::optional<WebMeetingService> service = WebMeetingServices::identify(*urls);
        if (!service)
            return;
        const auto found = std::find_if(self->m_activeMeetings.begin(), self->m_activeMeetings.end(),
                                        [&](const DetectedMeeting& active) { return active.id == id; });
        if (found == self->m_activeMeetings.end())
            return;
        found->service = service;
        found->meetingCode = *service == WebMeetingService::googleMeet ? WebMeetingServices::meetRoomCode(*urls)
                                                                      : std::nullopt;
        self->send(Event::Kind::updated, *found);
    });
}

bool MeetingDetector::isActive(const QString& appID) const
{
    return std::any_of(m_activeMeetings.begin(), m_activeMeetings.end(),
                       [&](const DetectedMeeting& meeting) { return meeting.app.id == appID; });
}

void MeetingDetector::send(Event::Kind kind, const DetectedMeeting& meeting)
{
    if (m_reports.event)
        m_reports.event(Event{kind, meeting});
}

} // namespace pm
