// The app model's start-up and its handling of calls: the detector's events, the calendar
// lookups and the Mini Recorder's showing and hiding.

#include "App/AppModel.h"

#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/GraphQueries.h"
#include "Core/AppInfo.h"
#include "Detection/CalendarMatch.h"
#include "Models/OpenRouterAPI.h"

#include <QCollator>
#include <QDir>
#include <QPointer>
#include <QStringList>
#include <algorithm>

namespace pm {

namespace {

using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;

// Each attendee appears by name, else by email, so one named Ann followed by one with only an
// email gives "Ann, " and then that email.
QString attendeeList(const QList<CalendarEvent::Attendee>& attendees)
{
    QStringList names;
    for (const CalendarEvent::Attendee& attendee : attendees)
        names.append(!attendee.name.isEmpty() ? attendee.name : attendee.email.value_or(QString()));
    return names.join(QStringLiteral(", "));
}

} // namespace

// The order matters: the devices are read first, then the settings go to the detector and its
// callbacks are set, and only then is it started. Its first events so meet the user's choice of
// apps and already have a handler.
void AppModel::start()
{
    // The listeners double as the mark of a started model: they are filled below, so a second call
    // returns here before connecting anything twice.
    if (!m_deviceListeners.empty())
        return;
    // False means no download: at start-up the catalog only learns the stored region.
    if (m_services.catalog.use)
        m_services.catalog.use(m_settings->openRouterRegion(), false);
    refreshDevices();
    // The callbacks hold a guarded pointer, which becomes null when the model is destroyed, so one
    // that arrives late does nothing.
    QPointer<AppModel> self(this);
    const auto refresh = [self] {
        if (self)
            self->refreshDevices();
    };
    // One listener watches the device list and one the default input. Both run the same refresh,
    // which reads both values again.
    for (AudioHardware::Changed changed : {AudioHardware::whenAnswerChanges(&GraphQueries::devices),
                                           AudioHardware::whenAnswerChanges(&GraphQueries::defaultInput)})
        m_deviceListeners.push_back(
            std::make_unique<PropertyListener>(kSystemGraphObject, std::move(changed), refresh, m_hardware));
    observeSettings();
    m_detector->setOnProcessesChanged([self] {
        if (self)
            self->detectorChanged();
    });
    m_detector->setOnEvent([self](const MeetingDetector::Event& event) {
        if (self)
            self->handle(event);
    });
    m_detector->start();
    log(Level::info, Category::app,
        tr("%1 %2 started, waiting for calls").arg(QLatin1String(AppInfo::kName), QLatin1String(AppInfo::kVersion)));
    if (m_services.recorder.saveInterruptedRecordings)
        m_services.recorder.saveInterruptedRecordings();
}

// The detector's two settings are applied once here and again on each change. The microphone and
// the region are only observed, because start() has already passed them on.
void AppModel::observeSettings()
{
    AppSettings& settings = *m_settings;
    const auto enabledApps = [this] { m_detector->setEnabledAppIDs(m_settings->enabledMeetingAppIDs()); };
    enabledApps();
    m_settingsObservers.append(connect(&settings, &AppSettings::disabledMeetingAppsChanged, this, enabledApps));
    m_detector->setIdentifiesBrowserMeetings(settings.identifyBrowserMeetings());
    m_settingsObservers.append(connect(&settings, &AppSettings::identifyBrowserMeetingsChanged, this,
                                       [this](bool identifies) { m_detector->setIdentifiesBrowserMeetings(identifies); }));
    // Queued, so that the switch sees the value already stored.
    m_settingsObservers.append(connect(
        &settings, &AppSettings::microphoneChanged, this, [this] { followMicrophoneChoice(true); },
        Qt::QueuedConnection));
    m_settingsObservers.append(
        connect(&settings, &AppSettings::openRouterRegionChanged, this, &AppModel::regionChanged));
}

// Unlike the call in start(), this one asks for the lists to be downloaded.
void AppModel::regionChanged(OpenRouterAPI::Region region)
{
    if (m_services.catalog.use)
        m_services.catalog.use(region, true);
    //: Activity log. %1 is the region's title (Global, Europe, United States), %2 the host name of its API.
    log(Level::info, Category::app,
        tr("OpenRouter requests now go through its %1 region (%2)").arg(title(region), host(region)),
        tr("Settings → Models → Region. Only the models served there are offered."));
}

void AppModel::refreshDevices()
{
    assign(m_inputDevices, AudioDevices::inputDevices(m_hardware), &AppModel::inputDevicesChanged);
    std::optional<QString> name;
    // The name stays empty when there is no default input, or when its id no longer leads to a
    // device.
    if (const std::optional<GraphObjectID> id = GraphQueries::defaultInput(m_hardware.snapshot())) {
        if (const std::optional<AudioDevice> device = AudioDevices::device(*id, m_hardware))
            name = device->name;
    }
    assign(m_defaultInputName, name, &AppModel::defaultInputNameChanged);
    // Comes after the new lists are in place. False means that a microphone that failed isn't
    // retried because of a device change; only a change of the microphone setting asks for that.
    followMicrophoneChoice(false);
}

void AppModel::detectorChanged()
{
    QList<AudioProcessInfo> processes = m_detector->monitor().processes();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so processes whose names compare equal keep the monitor's order and
    // don't swap places between refreshes.
    std::stable_sort(processes.begin(), processes.end(),
                     [&collator](const AudioProcessInfo& a, const AudioProcessInfo& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    assign(m_audioProcesses, processes, &AppModel::audioProcessesChanged);
    QList<MeetingApp> apps;
    // Walking the full list of apps gives the result that list's order, whatever order the
    // detector holds its ids in.
    for (const MeetingApp& app : MeetingApp::all()) {
        if (m_detector->appsInCall().contains(app.id))
            apps.append(app);
    }
    assign(m_appsInCall, apps, &AppModel::appsInCallChanged);
    followMicrophoneChoice(false);
}

// One call is current at a time, and events about other calls are ignored. If A is current and B
// starts, B is passed over here; when A ends, ended() takes the first call still active, which can
// be B.
void AppModel::handle(const MeetingDetector::Event& event)
{
    switch (event.kind) {
    case MeetingDetector::Event::Kind::started:
        if (!m_currentMeeting)
            begin(event.meeting);
        return;
    case MeetingDetector::Event::Kind::updated:
        if (m_currentMeeting && m_currentMeeting->id == event.meeting.id)
            updated(event.meeting);
        return;
    case MeetingDetector::Event::Kind::ended:
        if (m_currentMeeting && m_currentMeeting->id == event.meeting.id)
            ended(event.meeting);
        return;
    }
}

void AppModel::updated(DetectedMeeting meeting)
{
    log(Level::info, Category::detection, tr("Call identified as %1").arg(meeting.fullName()));
    // What the calendar told about the call stays with it.
    meeting.eventTitle = m_currentMeeting->eventTitle;
    meeting.attendees = m_currentMeeting->attendees;
    // Must precede the lookup, whose answer is checked against the current call and matched with
    // its newly identified details.
    setCurrentMeeting(meeting);
    retitleSession(meeting.label(), meeting.attendees, meeting.id);
    lookUpEvent(meeting);
}

void AppModel::ended(const DetectedMeeting& meeting)
{
    log(Level::info, Category::detection, tr("%1 ended").arg(meeting.fullName()));
    setCurrentMeeting(std::nullopt);
    // This flag was meant for the call that just ended. It is cleared before begin() below, which
    // may set it again for the next call.
    m_recordWhenSaved = false;
    switch (m_state.kind) {
    case RecorderState::Kind::starting:
        // The recording is still starting, so the stop is noted as a flag instead of being
        // requested now.
        m_stopWhenStarted = true;
        break;
    case RecorderState::Kind::idle:
        hidePanel();
        break;
    case RecorderState::Kind::recording:
        stopRecording();
        break;
    case RecorderState::Kind::saved:
    case RecorderState::Kind::failed:
    case RecorderState::Kind::saving:
        break;
    }
    if (!m_detector->activeMeetings().isEmpty())
        begin(m_detector->activeMeetings().first());
}

void AppModel::begin(const DetectedMeeting& meeting)
{
    log(Level::info, Category::detection, tr("%1 started").arg(meeting.fullName()));
    setCurrentMeeting(meeting);
    lookUpEvent(meeting);
    switch (m_state.kind) {
    case RecorderState::Kind::saved:
    case RecorderState::Kind::failed:
        clearResult(meeting);
        break;
    case RecorderState::Kind::starting:
        // Example: A ends during its start, which sets the stop flag, and B is still active. The
        // recording under way will stop for A, so B has to wait for the save. Without a pending
        // stop there is nothing to carry over.
        if (m_stopWhenStarted)
            m_recordWhenSaved = true;
        break;
    case RecorderState::Kind::saving:
        m_recordWhenSaved = true;
        break;
    case RecorderState::Kind::recording:
    case RecorderState::Kind::idle:
        break;
    }
    // Automatic recording takes precedence: the setting for showing the panel is read only when it
    // is off.
    if (m_settings->autoRecord())
        startRecording(meeting);
    else if (m_settings->showPanelOnMeeting())
        showPanel();
}

void AppModel::lookUpEvent(const DetectedMeeting& meeting)
{
    if (!m_settings->nameRecordingsAfterEvents() || !m_services.askCalendar)
        return;
    QPointer<AppModel> self(this);
    // Only the call's id travels with the request, so that the answer can be compared with
    // whatever call is current when it arrives.
    auto apply = [self, id = meeting.id](const CalendarAnswer& answer) {
        if (self)
            self->applyCalendar(id, answer);
    };
    if (m_services.calendarRunner)
        return m_services.calendarRunner(m_services.askCalendar, std::move(apply));
    m_calendarWork.start<CalendarAnswer>(
        [ask = m_services.askCalendar](const std::stop_token&) { return ask(); },
        std::function<void(CalendarAnswer)>(std::move(apply)));
}

void AppModel::applyCalendar(const QUuid& meetingID, const CalendarAnswer& answer)
{
    if (!answer.granted) {
        // Logged once in the model's lifetime; later lookups without access end silently.
        if (!m_reportedNoCalendarAccess) {
            m_reportedNoCalendarAccess = true;
            log(Level::warning, Category::detection,
                tr("Recordings can't be named after calendar events: Parleyminder has no access to your calendars"));
        }
        return;
    }
    // A late answer counts only while the call it was asked for is still the current one.
    if (!m_currentMeeting || m_currentMeeting->id != meetingID)
        return;
    // Matching uses the time stored in the answer, not the time at which it is applied.
    const std::optional<CalendarEvent> event = CalendarMatch::event(*m_currentMeeting, answer.events, answer.now);
    if (!event) {
        // A missing match is not logged while a browser call may still be identified, since
        // updated() looks again then, nor when an earlier lookup already gave the call a title.
        const bool beingIdentified = m_currentMeeting->app.kind == MeetingApp::Kind::browser &&
                                     !m_currentMeeting->service && m_settings->identifyBrowserMeetings();
        if (m_currentMeeting->eventTitle || beingIdentified)
            return;
        log(Level::info, Category::detection,
            tr("No event in your calendar matches the %1").arg(m_currentMeeting->fullName()));
        return;
    }
    // A repeated lookup that finds the same title ends here, without a second log entry or
    // retitling.
    if (m_currentMeeting->eventTitle == event->title)
        return;
    DetectedMeeting named = *m_currentMeeting;
    named.eventTitle = event->title;
    named.attendees = event->attendees;
    setCurrentMeeting(named);
    retitleSession(named.label(), named.attendees, named.id);
    const std::optional<QString> details =
        event->attendees.isEmpty() ? std::nullopt
                                   : std::optional(tr("Attendees: %1").arg(attendeeList(event->attendees)));
    //: Activity log. %1 is the call's name, %2 the calendar event's title.
    log(Level::info, Category::detection, tr("%1 is “%2” in your calendar").arg(named.fullName(), event->title),
        details);
}

void AppModel::showPanel()
{
    if (m_services.panel.show)
        m_services.panel.show();
    setPanelVisible(true);
}

void AppModel::setPanel(std::function<void()> show, std::function<void()> orderOut)
{
    m_services.panel = {std::move(show), std::move(orderOut)};
}

void AppModel::cancelAutoHide()
{
    if (m_autoHide)
        m_autoHide();
}

// Hiding also calls off a pending automatic hide and withdraws a recording notice that was waiting
// for an answer.
void AppModel::hidePanel()
{
    cancelAutoHide();
    if (m_services.panel.orderOut)
        m_services.panel.orderOut();
    setPanelVisible(false);
    setAwaitingRecordingNotice(false);
}

void AppModel::togglePanel()
{
    if (m_isPanelVisible)
        hidePanel();
    else
        showPanel();
}

// During a call the panel stays open, because the idle recorder then offers to record that call.
void AppModel::dismissResult()
{
    setState(RecorderState::idle());
    setWarnings({});
    if (!m_currentMeeting)
        hidePanel();
}

void AppModel::openOutputFolder()
{
    const QString folder = m_settings->outputFolder();
    // Creates the folder and any missing parents, so there is something to open before the first
    // recording is saved.
    QDir().mkpath(folder);
    if (m_services.openFolder)
        m_services.openFolder(folder);
}

} // namespace pm
